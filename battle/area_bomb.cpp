/*
 * Stores the blast's settings, waits, then strikes once and destroys the bomb's object.
 */
#include "battle/area_bomb.h"

#include <string>

#include "battle/skill_effects.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

KX_COMPONENT(AreaBomb, targetMask, obstacleMask, raidus, damageData, nowLevel);

void AreaBomb::SetAreaBomb(const DamageData& data, float rad, float time, int level) {
  nowLevel = level;
  raidus = rad;
  // Only these two fields are taken over; the rest of damageData stays as it was.
  damageData.damage = data.damage;
  damageData.penetration = data.penetration;
  // The delayed call looks the bomb up again through the Ref and does nothing if it is gone.
  kx::Ref<AreaBomb> self = this;
  Invoke(
      "Blast",
      [self] {
        if (AreaBomb* bomb = self.Get()) bomb->Blast();
      },
      time);
}

void AreaBomb::Blast() {
  const int found =
      SkillEffects::StrikeInRange(transform()->position(), raidus, targetMask, obstacleMask,
                                  [this](Mecha& part) { part.Hit(damageData, nowLevel); });
  kx::Debug::Log("AreaBomb: " + std::to_string(found) + " in range");
  kx::Object::Destroy(gameObject());
}
