/*
 * Hands one physics contact to the components of an object. The public entry points differ only in
 * the callback they call and the name they log, while Deliver does the shared work on a snapshot
 * of the component list.
 */
#include "engine/core/contact_dispatch.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kx {

namespace {

template <class F>
void Deliver(GameObject& target, const char* what, F&& call) {
  if (!target.activeInHierarchy()) return;
  World& world = World::Get();
  World::BusyScope busy(world);
  // Callbacks may add or remove components, which would upset a loop over the live list.
  // Components added during delivery do not get this contact, and a Ref whose component is gone
  // yields null below.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(target.components().size());
  for (const auto& c : target.components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& r : receivers) {
    Component* c = r.Get();
    // Checked again before each call: if the first of three components deactivates the object, the
    // other two are skipped.
    if (c == nullptr || !target.activeInHierarchy()) continue;
    // Inside the loop, so one throwing callback does not keep the contact from the rest.
    try {
      call(*c);
    } catch (...) {
      World::LogException(*c, what, std::current_exception());
    }
  }
}

}  // namespace

void ContactDispatch::CollisionEnter(GameObject& target, const Collision2D& collision) {
  Deliver(target, "OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(collision); });
}
void ContactDispatch::CollisionStay(GameObject& target, const Collision2D& collision) {
  Deliver(target, "OnCollisionStay2D", [&](Component& c) { c.OnCollisionStay2D(collision); });
}
void ContactDispatch::CollisionExit(GameObject& target, const Collision2D& collision) {
  Deliver(target, "OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(collision); });
}
void ContactDispatch::TriggerEnter(GameObject& target, Collider2D* other) {
  Deliver(target, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
}
void ContactDispatch::TriggerStay(GameObject& target, Collider2D* other) {
  Deliver(target, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(other); });
}
void ContactDispatch::TriggerExit(GameObject& target, Collider2D* other) {
  Deliver(target, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); });
}

}  // namespace kx
