/*
 * Passes hits from a wheel's collider objects to the wheel part and deals the dash's contact
 * damage. Both paths use nowLevel, so SetDashDamage also changes the level of forwarded hits.
 */
#include "battle/collider_bridge.h"

#include "engine/core/component_registry.h"
#include "engine/physics/collision_2d.h"

KX_COMPONENT(ColliderBridge, parentMecha, activeSkill, eOwner, damageData, nowLevel);

void ColliderBridge::Awake() {
  parentMecha = GetComponentInParent<Mecha>();
}

void ColliderBridge::SetDashDamage(const DamageData& data, int level) {
  nowLevel = level;
  damageData.damage = data.damage;
  damageData.penetration = data.penetration;
}

void ColliderBridge::SendDamageInfo(int damage) {
  if (Mecha* mecha = parentMecha.Get()) mecha->Hit(static_cast<float>(damage));
}

void ColliderBridge::SendDamageInfo(const DamageData& data) {
  if (Mecha* mecha = parentMecha.Get()) mecha->Hit(data, nowLevel);
}

void ColliderBridge::OnCollisionEnter2D(const kx::Collision2D& collision) {
  // Contact damage needs all three: a player-owned wheel, a running dash and an object on the
  // other side.
  if (eOwner != EOwner::Player || !activeSkill || collision.gameObject == nullptr) return;
  if (Mecha* part = collision.gameObject->GetComponent<Mecha>()) part->Hit(damageData, nowLevel);
}
