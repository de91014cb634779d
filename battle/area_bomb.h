#pragma once
// The area bomb skill: one blast a moment after it is placed, hitting every part in its radius
// that no wall shields, then the bomb removes itself.

#include "battle/damage_data.h"
#include "engine/core/component.h"
#include "engine/core/layer_mask.h"

class AreaBomb final : public kx::Component {
 public:
  kx::LayerMask targetMask;    // the parts it hits
  kx::LayerMask obstacleMask;  // the walls that shield from it
  float raidus = 1;
  DamageData damageData;
  int nowLevel = 1;  // the attacker level of its hits

  /// Keeps level, radius, damage and penetration; the blast goes off `time` seconds later.
  void SetAreaBomb(const DamageData& data, float rad, float time, int level);
  /// Every part in range and in sight takes one hit per collider; then the bomb is destroyed.
  void Blast();
};
