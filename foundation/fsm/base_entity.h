#pragma once
// Base of the player's and the enemies' entities: a pooled world object with the flags the
// states, spawners and pick-ups share.

#include <cstdint>

#include "foundation/pools/kx_object.h"

class BaseEntity : public KxObject {
 public:
  std::int32_t id = 0;
  /// The entity is acting (enemy states, pick-ups).
  bool isAction = false;
  /// The entity is alive (spawning and death; read by the spawn points).
  bool isLive = false;
  std::int32_t entityLevel = 1;
  /// Experience granted when the entity is destroyed.
  std::int32_t rewardExp = 0;

  /// id = this entity's instance id.
  void EntityInit() { id = GetInstanceID(); }
};
