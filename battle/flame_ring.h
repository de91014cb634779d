#pragma once
// The flame ring skill: a ring on the machine that burns the parts around it for a while.
//
// Its packet's damage is a rate per second. Each frame every part in range (and in sight)
// gathers the frame's burning time; every kTickSeconds of burning the gathered time hits once
// (rate x time), so the damage rule, with its truncation and its floor of 1, sees the same
// packets at any frame rate. The burning left when the ring ends hits too.

#include <vector>

#include "battle/damage_data.h"
#include "battle/mecha.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class FlameRing final : public kx::Component {
 public:
  /// Seconds of burning that make one hit.
  static constexpr float kTickSeconds = 0.25f;

  kx::LayerMask targetMask;    // the parts it burns
  kx::LayerMask obstacleMask;  // the walls that shield from it
  std::vector<kx::Ref<kx::ParticleSystem>> pss;
  float timer = 1;              // seconds left
  DamageData originDamageData;  // the packet received: damage per second, penetration
  DamageData damageData;        // the packet of one hit
  float raidus = 1;             // the burn radius
  kx::Ref<kx::GameObject> objTarget;
  int nowLevel = 1;  // the attacker level of its hits

  /// Burns around `target` for `time` seconds at data.damage per second, then removes itself.
  void SetFlameRing(kx::GameObject* target, const DamageData& data, float time, int level);
  /// `t` seconds of burning for every part now in range; the ticks it completes hit.
  void Burn(float t);

 protected:
  void Awake() override;

 private:
  /// One part's burning time gathered in the running tick.
  struct Burning {
    kx::Ref<Mecha> part;
    float seconds = 0;
  };

  kx::Routine RingRoutine();
  void Gather(const std::vector<kx::Ref<Mecha>>& inRange, float seconds);
  /// Every part's gathered burning as one hit; the tick starts again.
  void HitGathered();

  std::vector<Burning> burning_;
  float tickTime_ = 0;  // burning time of the running tick
};
