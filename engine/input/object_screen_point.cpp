/*
 * Keeps a list of resolver functions and asks them in turn for an object's screen point.
 */
#include "engine/input/object_screen_point.h"

#include <vector>

namespace kx {

namespace {

// Built on first use, so Add works even during static initialisation.
std::vector<ObjectScreenPoint::Resolver>& Resolvers() {
  static std::vector<ObjectScreenPoint::Resolver> list;
  return list;
}

}  // namespace

bool ObjectScreenPoint::Add(Resolver resolver) {
  Resolvers().push_back(std::move(resolver));
  return true;
}

std::optional<Vector2> ObjectScreenPoint::Of(const GameObject& object) {
  for (const Resolver& r : Resolvers())
    if (std::optional<Vector2> p = r(object)) return p;
  return std::nullopt;
}

}  // namespace kx
