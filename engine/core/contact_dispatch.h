#pragma once
// Delivers contact callbacks to the components of an object; engine/physics calls these after
// each physics step. Every component of an object active in its hierarchy gets the call
// (enabled or not, so that a component can enable itself on contact); an exception is logged
// and ends only that call. Destroys requested from a callback wait for the end of the frame.

namespace kx {

class Collider2D;
class Collision2D;
class GameObject;

class ContactDispatch final {
 public:
  static void CollisionEnter(GameObject& target, const Collision2D& collision);
  static void CollisionStay(GameObject& target, const Collision2D& collision);
  static void CollisionExit(GameObject& target, const Collision2D& collision);
  static void TriggerEnter(GameObject& target, Collider2D* other);
  static void TriggerStay(GameObject& target, Collider2D* other);
  static void TriggerExit(GameObject& target, Collider2D* other);
};

}  // namespace kx
