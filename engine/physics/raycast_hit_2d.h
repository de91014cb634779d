#pragma once
// One ray-cast result. Reads as false when the ray hit nothing. The collider and body are
// weak handles, so a stored hit never points at a destroyed object.

#include "engine/core/ref.h"
#include "engine/core/vector2.h"

namespace kx {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  /// The collider's body; empty when it has none.
  Ref<Rigidbody2D> rigidbody;
  /// Where the ray met the surface (the origin for a collider that holds the origin).
  Vector2 point;
  /// Surface normal at `point` (against the ray for a collider that holds the origin).
  Vector2 normal;
  /// From the origin to `point`, world units.
  float distance = 0.0f;
  /// distance / the ray's length (0 when the length is infinite).
  float fraction = 0.0f;

  explicit operator bool() const { return collider.Get() != nullptr; }
  Transform* transform() const;
};

}  // namespace kx
