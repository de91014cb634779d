/*
 * Deals damage to the parts inside a box, with obstacles giving cover. SetSkill stores the base
 * damage, and Bomb derives damageData from that base on each call, so repeated calls do not
 * compound the scaling.
 */
#include "battle/enemy_area_skill.h"

#include "battle/mecha.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

KX_COMPONENT(EnemyAreaSkill, eSkillType, targetMask, obstacleMask, timer, originDamageData,
             damageData, size, objTarget, nowLevel);

void EnemyAreaSkill::Awake() {
  pss.clear();
  for (kx::ParticleSystem* ps : GetComponentsInChildren<kx::ParticleSystem>(true)) {
    ps->Stop();
    pss.emplace_back(ps);
  }
}

void EnemyAreaSkill::SetSkill(EEnemyAraeSkillType type, kx::GameObject* target,
                              const DamageData& data, float time, int level) {
  eSkillType = type;
  nowLevel = level;
  objTarget = target;
  timer = time;
  originDamageData.damage = data.damage;
  originDamageData.penetration = data.penetration;
  StartRoutine(EndNextFrame());
}

kx::Routine EnemyAreaSkill::EndNextFrame() {
  co_await kx::NextFrame{};
  kx::Object::Destroy(gameObject());
}

void EnemyAreaSkill::Bomb(float elapsedTime) {
  // Only the damage scales with time: a base of 20 over 0.5 gives 10, while penetration passes
  // through whole.
  damageData.damage = originDamageData.damage * elapsedTime;
  damageData.penetration = originDamageData.penetration;
  const kx::Vector2 at = transform()->position();
  for (kx::Collider2D* hit : kx::Physics2D::OverlapBoxAll(at, size, 0, targetMask)) {
    const kx::Vector2 to = kx::Vector2(hit->transform()->position()) - at;
    // The ray ends at the part's own position, so an obstacle standing behind the part does not
    // shield it.
    if (kx::Physics2D::Raycast(at, to.normalized(), to.magnitude(), obstacleMask)) continue;
    if (Mecha* part = hit->GetComponent<Mecha>()) part->Hit(damageData, nowLevel);
  }
}
