#pragma once
// One point of a contact between two colliders, seen from the object that receives the call.

#include "engine/core/vector2.h"

namespace kx {

struct ContactPoint2D {
  /// World point, world units.
  Vector2 point;
  /// Unit normal pointing from the other collider toward the receiving one.
  Vector2 normal;
  /// Signed distance between the surfaces at this point (negative: overlapping).
  float separation = 0.0f;
};

}  // namespace kx
