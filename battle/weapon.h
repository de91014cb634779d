#pragma once
// A weapon part: the player's mounted on the body's slots, an enemy's on its template, a drone's
// one. This is its part side: set-up, data, hit rows, destruction and return, flash and hiding;
// aiming and firing join with the weapons.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/e_owner.h"
#include "battle/mecha.h"
#include "engine/anim/line_renderer.h"
#include "engine/anim/material.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/tables/item_rows.h"

class MechaBody;

class Weapon final : public Mecha {
 public:
  EOwner eOwner = EOwner::Player;
  WeaponData weaponData;  // the base row (an enemy template names only its itemCode)
  kx::Ref<kx::GameObject> objMuzzlePoint;  // where shots leave; its up axis fires
  WeaponData levelUpData;                  // scaled to the level and the linked tool
  float fireInterval = 0;
  bool isFireReady = true;
  float addFireInterval = 0;
  DamageData damageData;  // the sniper's and the laser's packet
  kx::Ref<kx::AudioSource> fireAudio;
  std::string weaponType;  // level-preset group: "Bullet", "Missile", "Melee", "Laser" or ""
  kx::Ref<kx::GameObject> objCollider;  // the flame thrower's damage collider
  std::vector<kx::Ref<kx::ParticleSystem>> ps;
  kx::Ref<kx::GameObject> objLazerImpact;
  kx::Ref<kx::GameObject> objSniperImpact;
  kx::Ref<kx::LineRenderer> line;        // the laser's beam: the weapon's own line renderer
  kx::Ref<kx::LineRenderer> sniperLine;  // the sniper's aiming line (editor-set)
  bool impactCheck = false;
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

  /// Steps 1, 2 and 4 of the data set-up: row, level (and tool) scaling, countdowns full.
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

  void Flash();
  /// Every renderer shows the see-through material.
  void Hiding();
  void ResetMaterial(const kx::Material& m);

  /// The body of the player's machine (MechaFactory's "Player"), or null.
  static MechaBody* PlayerBody();

 protected:
  void Awake() override;

 private:
  /// Hit steps after the loss: slot sum, gauges, destruction; `firstTime` runs the once-only
  /// event and the shake.
  void TakeLoss(const DamageData& data, int loss, float slotAdd, bool firstTime);
};
