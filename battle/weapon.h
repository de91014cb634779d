#pragma once
// A weapon part: the player's mounted on the body's slots, an enemy's on its template, a drone's
// one. It aims through its own sensor and rotator and fires every physics step by its type:
// pooled projectiles (the high-angle cannon only beyond half its range), the sniper's ray whose
// hit lands after the bullet's travel time, the laser's ramping beam, the flame's damage
// collider; melee works on contact and the shield only blocks. As a part it is set up, hit,
// destroyed and brought back like the others.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/e_owner.h"
#include "battle/fov_2d.h"
#include "battle/mecha.h"
#include "battle/rotate_with_fov_2d.h"
#include "battle/weapon_melee.h"
#include "engine/anim/line_renderer.h"
#include "engine/anim/material.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/routine/routine.h"
#include "foundation/tables/item_rows.h"

class MechaBody;

class Weapon final : public Mecha {
 public:
  EOwner eOwner = EOwner::Player;
  WeaponData weaponData;  // the base row (an enemy template names only its itemCode)
  kx::Ref<kx::GameObject> objMuzzlePoint;  // where shots leave; its up axis fires
  WeaponData levelUpData;                  // scaled to the level and the linked tool
  kx::Ref<FOV2D> fov2D;                    // its own sensor
  kx::Ref<RotateWithFOV2D> rotateFov2D;    // its own rotator (over its own radar)
  float fireInterval = 0;  // between two projectile shots; the laser's tick; the sniper's count
  bool isFireReady = true;
  float addFireInterval = 0;  // reload time since the last shot
  kx::RaycastHit2D hit;       // the sniper's or the laser's last main ray
  std::vector<kx::RaycastHit2D> hits;
  kx::Ref<kx::LineRenderer> line;  // the laser's beam: the weapon's own line renderer
  kx::RaycastHit2D shieldHit;      // the nearest blocking shield on the sniper's last ray
  kx::Ref<WeaponMelee> weaponMelee;
  DamageData damageData;  // the sniper's and the laser's packet
  kx::Ref<kx::AudioSource> fireAudio;
  std::string weaponType;  // level-preset group: "Bullet", "Missile", "Melee", "Laser" or ""
  kx::Ref<kx::GameObject> objCollider;          // the flame thrower's damage collider
  std::vector<kx::Ref<kx::ParticleSystem>> ps;  // every one below the weapon: the flame
  kx::Ref<kx::LineRenderer> sniperLine;         // the sniper's aiming line (editor-set)
  kx::Ref<kx::GameObject> objLazerImpact;
  kx::Ref<kx::GameObject> objSniperImpact;  // the marker of the sniper's next hit
  bool impactCheck = false;                 // the laser's impact or the sniper's marker is shown
  float sniperInterval = 0;
  float laserInterval = 0;
  std::int64_t toolId = 0;    // the linked tool the data were scaled with
  std::int64_t weaponId = 0;  // the player's item id; 0 for enemy and drone weapons
  std::int32_t nowLevel = 1;  // attacker and defender level
  std::string weaponSlot;     // the player's slot key; "" for enemy and drone weapons
  std::vector<kx::Ref<kx::SpriteRenderer>> spriteRenderers;
  std::vector<kx::Material> originMat;  // one per renderer, taken at creation
  bool isFlashing = false;
  float flashSpeed = 3;
  bool isRespawn = false;    // destroyed: it does nothing per step
  bool isPtcCreate = false;  // this destruction's effect was made
  float lazerCount = 1;

  /// Row, level (and tool) scaling, the aim's turn rate and cone, countdowns full, then the
  /// type's own set-up (the cannon aims at the furthest target, the beam on for the laser only,
  /// the melee packet, a shield that does not turn). weaponId and weaponSlot are set before.
  void SetWeaponData(const WeaponData& data, std::int64_t tool, int level);
  void RefreshDataFromLevel(int level) { SetWeaponData(weaponData, 0, level); }
  void InitMecha() override;
  /// HP and DEF from the level row only (no refill, no pose).
  void DroneInitMecha();
  float GetMechaHP() override;
  /// Refilled; the see-through material while the player's machine hides, else its own; the
  /// panel's weapon gauges redrawn.
  void ResetMechaHP() override;
  using Mecha::Hit;
  void Hit(const DamageData& data, int attackerLevel) override;
  void TrueHit(const DamageData& data) override;
  int GetDEF() const { return entityStatus.DEF; }
  /// Back after destruction: full, isRespawn and isPtcCreate cleared.
  void RespawnWeapon();
  void SetWeaponId(std::int64_t id) { weaponId = id; }
  void SetWeaponSlot(std::string slot) { weaponSlot = std::move(slot); }
  void SetViewRadius(float radius);
  FOV2D* GetWeaponFOV() const { return fov2D.Get(); }

  /// The sniper's delayed hit: after `sec`, a blocked shot shows the block and a 0 on the struck
  /// machine's bar; otherwise the impact effect and the hit. A target gone by then takes nothing.
  kx::Routine HitDelay(float sec, kx::Ref<kx::GameObject> obj, kx::Vector3 point, DamageData damage,
                       kx::Vector3 normal, bool Shield);
  /// `obj`'s part takes the hit when `obj` still exists (`sec` and `point` take no part).
  void HitObject(kx::GameObject* obj, float sec, kx::Vector3 point, const DamageData& damage,
                 kx::Vector3 normal, int attackerLevel);
  /// Bare-number forms: they reach Mecha::Hit(float), which no part acts on.
  kx::Routine HitDelay(float sec, kx::Ref<kx::GameObject> obj, kx::Vector3 point, float damage,
                       kx::Vector3 normal);
  void HitObject(kx::GameObject* obj, float sec, kx::Vector3 point, float damage,
                 kx::Vector3 normal);

  void Flash();
  /// Every renderer shows the see-through material.
  void Hiding();
  void ResetMaterial(const kx::Material& m);

  /// The body of the player's machine (MechaFactory's "Player"), or null.
  static MechaBody* PlayerBody();

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  /// The weapon's own components and those below it, found when it is created (a pooled copy
  /// keeps its handles into itself).
  void FindParts();
  void ProjectileFire();
  void SniperFire(float step);
  void Laser(float step);
  void Flame();
  void Reload(float step);
  /// The sniper's marker off, at the origin, its particles stopped and cleared.
  void HideSniperMarker();
  /// The radar's pick, or null.
  kx::GameObject* Target() const;
  bool LookTarget() const;

  /// Hit steps after the loss: slot sum, gauges, destruction; `firstTime` runs the once-only
  /// event and the shake.
  void TakeLoss(const DamageData& data, int loss, float slotAdd, bool firstTime);
};
