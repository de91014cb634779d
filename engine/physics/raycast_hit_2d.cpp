/*
 * Resolves the weak collider handle on each call, giving null once it is empty.
 */
#include "engine/physics/raycast_hit_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

namespace kx {

Transform* RaycastHit2D::transform() const {
  const Collider2D* c = collider.Get();
  return c != nullptr ? c->transform() : nullptr;
}

}  // namespace kx
