#pragma once
// The stealth skill's effect: its particles play on the machine while the hiding lasts.

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class Stealth final : public kx::Component {
 public:
  std::vector<kx::Ref<kx::ParticleSystem>> pss;  // every particle system under it
  float timer = 1;
  kx::Ref<kx::GameObject> objTarget;

  /// Plays on `target` for `time` seconds of frame time, then destroys this object.
  void SetStealth(kx::GameObject* target, float time);

 protected:
  void Awake() override;

 private:
  kx::Routine StealthRoutine();
};
