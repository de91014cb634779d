#include "battle/weapon_projectile.h"

#include "battle/target_point.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(WeaponProjectile, nowLevel, eOwner, eDamageType, eProjectileMoveType, eDamageAttribute,
             moveSpeed, moveDir, moveDistance, damage, penetration, impactEffectKey, endEffectKey,
             splashRadius, targetMask, obstacleMask, guidedTime, ps);

void WeaponProjectile::Spawn(kx::Transform* parent, int level) {
  KxObject::Spawn(parent, 1);
  (void)level;
}

void WeaponProjectile::SetProjectileState(const WeaponData& data, EOwner eOwnerType, int level) {
  (void)data;
  (void)eOwnerType;
  (void)level;
}

void WeaponProjectile::SetProjectileState(float speed, float dist, float dmg, float pen,
                                          const std::string& impactKey, int level) {
  (void)speed;
  (void)dist;
  (void)dmg;
  (void)pen;
  (void)impactKey;
  (void)level;
}

void WeaponProjectile::SetProjectileType(EWeaponType weaponType, kx::GameObject* target) {
  (void)weaponType;
  (void)target;
}

void WeaponProjectile::SetMaster(std::int64_t id, const std::string& slot) {
  masterId = id;
  damageData.masterId = id;
  damageData.slotId = slot;
}
