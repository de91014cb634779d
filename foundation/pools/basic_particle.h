#pragma once
// A pooled particle effect: plays its particle systems each time it is enabled and, once they
// have all ended (checked every 0.5 s), goes back to its pool, or is destroyed when it was made
// outside one.

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "foundation/pools/kx_object.h"

class BasicParticle final : public KxObject {
 public:
  /// The particle systems on this object and its descendants.
  std::vector<kx::Ref<kx::ParticleSystem>> pss;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void CollectSystems();
  kx::Routine CheckIfAlive();
};
