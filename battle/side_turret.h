#pragma once
// The side-turret skill: a turret standing where it was placed for a while, shooting pooled
// projectiles at what its rotator has in view every fireInterval seconds.

#include <string>

#include "battle/damage_data.h"
#include "battle/fov_2d.h"
#include "battle/rotate_with_fov_2d.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/sound/sound_pack_link.h"
#include "foundation/tables/table_enums.h"

class SideTurret final : public kx::Component {
 public:
  kx::Ref<FOV2D> fov2D;                  // its sensor, found when it wakes
  kx::Ref<RotateWithFOV2D> rotateFov2D;  // its rotator, found when it wakes
  float fireInterval = 2;                // seconds between shots
  bool isFireReady = true;
  float addFireInterval = 0;  // seconds since the last shot
  kx::Ref<kx::GameObject> objMuzzlePoint;
  kx::Ref<kx::AudioSource> fireAudio;
  std::string projectileKey;    // world pool keys
  std::string muzzleEffectKey;  // "" for none
  std::string impactEffectKey;
  DamageData damageData;
  float timer = 1;  // seconds of life left
  EWeaponType eWeaponType = EWeaponType::Missile;
  float projectileMoveSpeed = 2;
  float projectileDist = 10;
  float damage = 10;
  float penetration = 0;
  int nowLevel = 1;
  SoundPackLink fireEffect;

  /// Level, life time, damage and penetration for the shots.
  void SetTurretData(float time, const DamageData& data, int level);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Fire();
};
