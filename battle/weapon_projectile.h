#pragma once
// A pooled shot of a projectile weapon or the side turret: bullets and missiles that fly
// straight, guided missiles, and high-angle shells that arc onto a marked spot. It ends in a
// single hit or a splash, at its range, on contact, when its target is gone or when the stage
// ends, and goes back to its pool.
//
// Its object is a dynamic body (no gravity, fixed rotation) moved by position each physics step,
// so that contacts with kinematic parts and static walls report their first point and normal.
// Its layer, masks, guided time and particles are template values; each side has its own
// templates. Order of use: taken from its pool (Spawn), SetProjectileState, SetProjectileType,
// SetMaster.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/e_owner.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "foundation/pools/kx_object.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"

class TargetPoint;
namespace kx {
class Collision2D;
class ParticleSystem;
}  // namespace kx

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
  kx::LayerMask targetMask;    // layers a splash looks for
  kx::LayerMask obstacleMask;  // layers that shield from a splash
  kx::LayerMask backupObstacleMask;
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

  /// A shell aimed this close (world units) lands at once: its arc has no length.
  static constexpr float kMinShellRange = 1e-3f;
  /// Seconds the splash ring stays.
  static constexpr float kSplashImageSeconds = 0.5f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const kx::Collision2D& collision) override;

 private:
  /// The next position of this step by move type; false when the flight ended in the step.
  bool NextPosition(kx::Vector3* p);
  void Land(kx::Vector3 p);
  void Splash(kx::Vector3 q);
  void SingleHit(kx::GameObject* obj);
  /// The impact effect of a contact at `point`, its right axis along `normal`.
  void ContactEffect(kx::GameObject* struck, kx::Vector3 point, kx::Vector2 normal);
  /// Shows the block on the bar of the struck machine's owner.
  void ShowBlocked(kx::GameObject* struck);
  /// Particles stopped, marker gone, scale back, and back to the pool, once per flight.
  void EndFlight();

  int templateLayer_ = 0;  // the layer the template carries; a shell's launch changes it
  bool inPool_ = false;    // returned since the last Spawn
};
