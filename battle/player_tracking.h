#pragma once
// Keeps a skill object (the shield) on the machine for a while, then removes the object.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class PlayerTracking final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> objTarget;  // the object followed
  bool isOn = false;
  float timer = 0;  // seconds left

  /// Follows `target` for `time` seconds of frame time, then destroys this object.
  void SetTarget(kx::GameObject* target, float time);

 private:
  kx::Routine Following();
};
