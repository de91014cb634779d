/*
 * The wall collider is picked once, on waking; the loop runs to its end, so a later match replaces
 * an earlier one.
 */
#include "battle/grid_sector.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"

KX_COMPONENT(GridSector, isStartSector);

void GridSector::Awake() {
  const int obstacle = kx::LayerMask::NameToLayer("Obstacle");
  for (kx::Collider2D* collider : GetComponentsInChildren<kx::Collider2D>(true))
    if (collider->gameObject()->layer() == obstacle) mapCollider = collider;
}
