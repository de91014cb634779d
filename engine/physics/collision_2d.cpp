/*
 * Finds the Transform of the other collider's object, or null when gameObject is unset.
 */
#include "engine/physics/collision_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

namespace kx {

Transform* Collision2D::transform() const {
  return gameObject != nullptr ? gameObject->transform() : nullptr;
}

}  // namespace kx
