#pragma once
// Where an object lies on the screen, for scripted taps aimed at an object path. Modules that
// place things on the screen add a resolver: the interface answers with the centre of a
// RectTransform, the renderer with the centre of a sprite as its camera sees it.

#include <functional>
#include <optional>

#include "engine/core/vector2.h"

namespace kx {

class GameObject;

class ObjectScreenPoint final {
 public:
  /// Answers with the object's screen point (pixels, origin bottom left), or nothing when the
  /// object is not of its kind.
  using Resolver = std::function<std::optional<Vector2>(const GameObject&)>;

  /// Resolvers are asked in the order they were added; the first answer wins. Call at start-up.
  static bool Add(Resolver resolver);
  static std::optional<Vector2> Of(const GameObject& object);
};

}  // namespace kx
