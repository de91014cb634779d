/*
 * Fires pooled shots from a placed turret until its life runs out, driven by FixedUpdate.
 * SetTurretData supplies the life in timer and the damage, penetration and level that Fire hands
 * to each projectile. isFireReady and addFireInterval form the cooldown: Fire clears the flag, and
 * FixedUpdate counts the steps and sets it again. Awake finds the rotator, without which nothing
 * is fired.
 */
#include "battle/side_turret.h"

#include "battle/weapon_projectile.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/sound/sound_manager.h"

KX_COMPONENT(SideTurret, fireInterval, isFireReady, addFireInterval, objMuzzlePoint, fireAudio,
             projectileKey, muzzleEffectKey, impactEffectKey, damageData, timer, eWeaponType,
             projectileMoveSpeed, projectileDist, damage, penetration, nowLevel, fireEffect);

void SideTurret::Awake() {
  fov2D = GetComponentInChildren<FOV2D>(true);
  rotateFov2D = GetComponentInChildren<RotateWithFOV2D>(true);
  if (!fireAudio) fireAudio = GetComponentInChildren<kx::AudioSource>(true);
}

void SideTurret::SetTurretData(float time, const DamageData& data, int level) {
  nowLevel = level;
  timer = time;
  damage = data.damage;
  penetration = data.penetration;
}

void SideTurret::FixedUpdate() {
  if (timer <= 0) return;  // done: destroyed at the end of this frame
  const float step = kx::Time::fixedDeltaTime();
  if (rotateFov2D && rotateFov2D->lookTarget && isFireReady) Fire();
  timer -= step;
  // Gone at the end of the frame; the rest of this step still runs.
  if (timer <= 0) kx::Object::Destroy(gameObject());
  // Runs after Fire, so the step that shoots already counts toward the cooldown. With a 0.5 s step
  // and fireInterval 2, a shot at step 1 is ready again at the end of step 4, and the next leaves
  // at step 5, 2 s later.
  if (!isFireReady) {
    addFireInterval += step;
    if (addFireInterval >= fireInterval) {
      isFireReady = true;
      addFireInterval = 0;
    }
  }
}

void SideTurret::Fire() {
  // Spent before the pool check, so a call that finds no pool manager still costs a full interval.
  isFireReady = false;
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  kx::GameObject* muzzle = objMuzzlePoint ? objMuzzlePoint.Get() : gameObject();
  if (pools == nullptr) return;
  const kx::Vector3 at = muzzle->transform()->position();
  const float rotation = muzzle->transform()->rotation();
  kx::GameObject* shot = pools->SpawnObject(projectileKey, at, rotation, nullptr, 1, 1.0f, false);
  if (WeaponProjectile* projectile =
          shot != nullptr ? shot->GetComponent<WeaponProjectile>() : nullptr) {
    // FixedUpdate allowed the shot because of lookTarget, while the projectile gets the radar's
    // objTarget, which can be null here.
    kx::GameObject* target = nullptr;
    if (rotateFov2D && rotateFov2D->fovRadar) target = rotateFov2D->fovRadar->objTarget.Get();
    projectile->SetProjectileType(eWeaponType, target);
    projectile->SetProjectileState(projectileMoveSpeed, projectileDist, damage, penetration,
                                   impactEffectKey, nowLevel);
    projectile->SetMaster(0, "");
  }
  if (!muzzleEffectKey.empty())
    pools->SpawnObject(muzzleEffectKey, at, rotation, nullptr, 1, 1.0f, false);
  if (SoundManager* sound = Core::SOUND())
    sound->PlayEffectSound(fireAudio.Get(), fireEffect.mixer, fireEffect.audioClip, 1.0f);
}
