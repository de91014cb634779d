#pragma once
// One entry of a melee weapon's contact list: a machine part touching the weapon and the time
// since that part last took a tick of damage.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

struct TargetTimer {
  /// The part in contact; empty once it is destroyed or back in its pool.
  kx::Ref<kx::GameObject> objTarget;
  /// Seconds since its last damage tick; 0 when the contact begins.
  float timer = 0.0f;

  TargetTimer() = default;
  explicit TargetTimer(kx::GameObject* target) : objTarget(target) {}
};
