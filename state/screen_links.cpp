/*
 * Keeps the one installed ScreenLinks, which is never null: it starts as the base, and installing
 * null restores the base.
 */
#include "state/screen_links.h"

namespace {

std::unique_ptr<ScreenLinks>& Installed() {
  static std::unique_ptr<ScreenLinks> links = std::make_unique<ScreenLinks>();
  return links;
}

}  // namespace

ScreenLinks& ScreenLinks::Current() {
  return *Installed();
}

void ScreenLinks::Install(std::unique_ptr<ScreenLinks> links) {
  Installed() = links ? std::move(links) : std::make_unique<ScreenLinks>();
}
