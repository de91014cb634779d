#pragma once
// The dash skill's effect: its particles ride on the machine while the forced move lasts; its
// end zooms the player camera back in.

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class Dash final : public kx::Component {
 public:
  std::vector<kx::Ref<kx::ParticleSystem>> pss;
  kx::Ref<kx::GameObject> objTarget;
  float timer = 1;  // kept in the record; the forced move sets the length

  /// Every particle system scaled by `scale`; plays on `target` (a part of the player's
  /// machine) until the player's forced move has ended, then destroys this object.
  void SetDash(kx::GameObject* target, float scale);

 protected:
  void Awake() override;

 private:
  kx::Routine DashRoutine();
};
