#pragma once
// An enemy machine's entity, declared with what its parts read and call; states, spawning,
// death and drops join with the enemies.

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/fsm/base_entity.h"

class EnemyEntity : public BaseEntity {
 public:
  kx::Ref<kx::GameObject> objHUD;       // the enemy's floating bar (HUDPack)
  kx::Ref<kx::GameObject> objBody;      // the machine's body
  kx::Ref<kx::GameObject> objSteering;  // the wheel unit the agent drives
  std::int32_t originHP = 0;
  std::int32_t totalHP = 0;
  std::int32_t prevHP = 0;

  /// After every hit on the body: the bar shows `hitDamage` when the health changed, and its
  /// gauge the health over originHP.
  void MechaHitProgress(int hitDamage);
  /// The normal-kill drop roll and the boss roll, called by the kill.
  void DropItem();
  void BossItemDrop();
};
