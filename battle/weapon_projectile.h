#pragma once
// A pooled shot of a projectile weapon or the side turret: bullets and missiles that fly
// straight, guided missiles, and high-angle shells that arc onto a marked spot. It ends in a
// single hit or a splash, at its range, on contact, when its target is gone or when the stage
// ends, and goes back to its pool.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/e_owner.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "foundation/pools/kx_object.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"

class TargetPoint;
namespace kx {
class ParticleSystem;
}

enum class EDamageType { Solo = 0, Splash = 1 };
enum class EProjectileMoveType { Straight = 0, Guided = 1, HighAngle = 2, LongStraight = 3 };

class WeaponProjectile : public KxObject {
 public:
  std::int32_t nowLevel = 1;  // the shooter's level: the attacker level of its hits
  EOwner eOwner = EOwner::Player;
  EDamageType eDamageType = EDamageType::Solo;
  EProjectileMoveType eProjectileMoveType = EProjectileMoveType::Straight;
  EDamageAttribute eDamageAttribute = EDamageAttribute::None;
  float moveSpeed = 1;
  kx::Vector3 moveDir{0, 1, 0};
  float moveDistance = 10;  // range from the launch point; a shell's distance to its target
  float damage = 10;
  float penetration = 0;
  std::vector<std::string> targets;
  std::string impactEffectKey;  // pool key of the impact effect; "" for none
  std::string endEffectKey;
  bool isReady = false;  // in flight
  kx::Vector3 startPos;  // start of the current flight segment
  float splashRadius = 1;
  std::int32_t targetMask = 0;    // layers a splash looks for
  std::int32_t obstacleMask = 0;  // layers that shield from a splash
  std::int32_t backupObstacleMask = 0;
  kx::Ref<kx::GameObject> objTarget;
  DamageData damageData;  // reused by every launch
  float guidedTime = 5;
  float addTimer = 0;
  kx::Ref<kx::ParticleSystem> ps;
  std::int64_t masterId = 0;
  kx::Vector3 targetPos;
  kx::Ref<kx::GameObject> spriteRenderer;
  bool velChanger = false;
  kx::Vector3 originStartPos;
  kx::Vector3 originScale;
  kx::Ref<TargetPoint> targetPoint;  // a shell's landing marker

  void Spawn(kx::Transform* parent, int level) override;
  /// A weapon's launch: speed, range, packet and splash from the scaled row.
  void SetProjectileState(const WeaponData& data, EOwner eOwnerType, int level);
  /// The side turret's launch from bare values; always a single hit.
  void SetProjectileState(float speed, float dist, float dmg, float pen,
                          const std::string& impactKey, int level);
  void SetProjectileType(EWeaponType weaponType, kx::GameObject* target);
  void SetMaster(std::int64_t id, const std::string& slot);
};
