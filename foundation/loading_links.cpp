/*
 * Hands out one shared links object, built on the first call.
 */
#include "foundation/loading_links.h"

LoadingLinks& LoadingLinks::Get() {
  static LoadingLinks links;
  return links;
}
