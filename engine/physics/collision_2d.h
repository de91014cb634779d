#pragma once
// What OnCollisionEnter2D / Stay2D / Exit2D receive: the other side of the contact and its
// points, seen from the receiving object. Valid only during the call; hold `Ref`s to keep
// anything longer.

#include <cstddef>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/physics/contact_point_2d.h"

namespace kx {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

class Collision2D {
 public:
  /// The other collider, and its body (null when it has none).
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  /// The receiving side's collider and body.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// The other collider's object.
  GameObject* gameObject = nullptr;
  /// Velocity of the other body relative to the receiving one, world units per second (taken
  /// when the contact began for Enter, after the step for Stay, at the end for Exit).
  Vector2 relativeVelocity;
  /// Empty for Exit (the shapes no longer touch).
  std::vector<ContactPoint2D> contacts;

  Transform* transform() const;
  std::size_t contactCount() const { return contacts.size(); }
  /// Point `index` (0 <= index < contactCount()).
  const ContactPoint2D& GetContact(std::size_t index) const { return contacts[index]; }
};

}  // namespace kx
