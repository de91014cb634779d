#pragma once
// What the short-lived skill objects share: their particle systems, following the machine, and
// the area search of the bomb and the ring (parts in range that no wall hides).

#include <functional>
#include <vector>

#include "battle/mecha.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"

class SkillEffects final {
 public:
  SkillEffects() = delete;

  /// The particle systems under `owner` (inactive ones too), each stopped.
  static std::vector<kx::Ref<kx::ParticleSystem>> CollectStopped(const kx::Component& owner);
  static void Play(const std::vector<kx::Ref<kx::ParticleSystem>>& pss);
  static void Stop(const std::vector<kx::Ref<kx::ParticleSystem>>& pss);
  /// `self` moves onto `target`; nothing when the target is gone.
  static void MoveOnto(kx::Component& self, const kx::Ref<kx::GameObject>& target);
  /// Every collider of `targetMask` within `radius` of `center` that a ray on `obstacleMask`
  /// reaches unhindered, and whose object carries a part: `strike` runs once per such collider
  /// (a machine with several colliders in range is struck once for each). Returns the number of
  /// colliders in range.
  static int StrikeInRange(kx::Vector3 center, float radius, kx::LayerMask targetMask,
                           kx::LayerMask obstacleMask, const std::function<void(Mecha&)>& strike);
};
