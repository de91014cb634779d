#pragma once
// The body of a machine, the player's or an enemy's: its hit points are the machine's life. It
// follows its wheel unit, passes every hit it takes on to the wheel and the mounted weapons,
// mounts the player's weapons on its slot points and brings a destroyed weapon back after
// kWeaponReturnSeconds of physics steps.
//
// Calling order for the player's machine: create body and wheel -> SetBodyData -> SetWeaponData
// -> rootPlayer -> the wheel's SetWheelData and SetBody -> objTransformCenter = wheel,
// isCenterReady -> the wheel on layer "Player" -> objAudioFollwer and InitMecha on every part.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/drone_point.h"
#include "battle/e_owner.h"
#include "battle/enemy_entity.h"
#include "battle/mecha.h"
#include "battle/player_entity.h"
#include "battle/weapon.h"
#include "battle/weapon_system.h"
#include "battle/wheel_system.h"
#include "engine/anim/material.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/records/connect_key_data.h"
#include "foundation/tables/item_rows.h"

class DronePlayer;
class Wheel;

class MechaBody final : public Mecha {
 public:
  /// Seconds a destroyed player weapon stays off before it comes back full.
  static constexpr float kWeaponReturnSeconds = 7.0f;
  /// Turns smaller than this (degrees) leave the body's rotation as it is.
  static constexpr float kFollowAngleEpsilon = 0.01f;

  EOwner eOwner = EOwner::Player;
  BodyData bodyData;     // the base row (an enemy template names only its itemCode)
  BodyData levelUpData;  // scaled to the level and the linked tools: every stat read in battle
  kx::Ref<WeaponSystem> weaponSystem;  // player bodies
  kx::Ref<WheelSystem> wheelSystem;
  std::vector<ConnectKeyData> weaponList;  // the player's equipped weapons by slot key
  std::vector<kx::Ref<kx::GameObject>> objWeaponList;
  kx::Ref<kx::GameObject> objTransformCenter;  // the machine's wheel object, which the body follows
  bool isCenterReady = false;
  float rotateSpeed = 90;  // follow turn factor per second
  /// An enemy's weapon parts among the body's children; on a player body what the template holds.
  std::vector<kx::Ref<Weapon>> weapons;
  /// The player's mounted weapons, in weaponList order.
  std::vector<kx::Ref<Weapon>> connectWeaponList;
  kx::Ref<PlayerEntity> rootPlayer;
  kx::Ref<EnemyEntity> rootEnemy;
  kx::Ref<kx::SpriteRenderer> spriteRenderer;
  bool isFlashing = false;
  float flashSpeed = 3;
  kx::Material originMat;
  std::vector<DronePoint> dronePoint;
  /// One return countdown per connectWeaponList entry, seconds.
  std::vector<float> connectWeaponTimer;
  bool hidingCheck = false;  // the hiding skill runs on this machine

  // --- set-up -------------------------------------------------------------------------------
  void SetBodyData(const BodyData& data, int level);
  /// Copies `list` into weaponList, resets the stage's per-slot sums and mounts the weapons on
  /// their slot points. A slot the body lacks, or a code without template, is skipped (logged).
  void SetWeaponData(const std::vector<ConnectKeyData>& list);
  void RefreshDataFromLevel(int level);
  void SetTransformCenter(kx::GameObject* center);
  float GetAddSpeed() const { return levelUpData.movingSpeed; }
  /// Null (logged) for a key the body lacks.
  ConnectPoint* GetWheelPoint(const std::string& key) const;
  void SetRootPlayer(PlayerEntity* player) { rootPlayer = player; }
  void SetRootEnemy(EnemyEntity* enemy) { rootEnemy = enemy; }
  PlayerEntity* GetRootPlayer() const { return rootPlayer.Get(); }
  EnemyEntity* GetRootEnemy() const { return rootEnemy.Get(); }
  void SetRootLevel(int level);
  /// A shot of `shooter`'s side blocked by a shield of this machine: its owner's bar shows 0.
  void ShowBlockedShot(EOwner shooter) const;
  int GetRootLevel() const;

  // --- the part's virtual operations --------------------------------------------------------
  void InitMecha() override;
  float GetMechaHP() override;
  using Mecha::Hit;
  void Hit(const DamageData& data, int attackerLevel) override;
  void TrueHit(const DamageData& data) override;

  // --- weapon destruction and return --------------------------------------------------------
  /// Switches off the first mounted weapon of `slot` (effect and refill gauges once per
  /// destruction); nothing for an unknown slot.
  void DeleteIngameWeapon(const std::string& slot);

  // --- flash, hiding, layers ----------------------------------------------------------------
  void Flash();
  /// Hides the machine for `time` seconds; the wheel's speed ratio is multiplied by `moveRatio`.
  void Hiding(float time, float moveRatio);
  /// Body and attached drones on "Invisible", or back on their own layers.
  void SetBodyInvisible(bool set);
  /// The attached drones on "Passing" with their bars hidden during the dash, or back.
  void SetBodyPassing(bool set);
  void ResetMaterial();
  bool IsVisible() const;

  // --- the skills' damage bases ---------------------------------------------------------------
  float GetWeaponTotalDamage() const;
  float GetWeaponTopDamage() const;
  float GetWeaponTopPenetration() const;
  bool IsHaveTool(std::int64_t id) const;
  std::int64_t GetToolItemID(std::int64_t id, int index) const;

  // --- drones ---------------------------------------------------------------------------------
  /// A drone with the player weapon `code` at `level` on the first free drone point. Nothing
  /// when every point is taken; nothing (logged) for a code the player weapon table lacks.
  void CreateDrone(const std::string& code, int level);
  /// Point `index` is free again and shows its placeholder.
  void RemoveDrone(int index);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  /// Hit steps after the body's own loss: flashes, the passes, the owner's progress.
  template <class PassOn>
  void AfterBodyLoss(const DamageData& data, int bodyLoss, float slotAdd, bool flashWeapons,
                     PassOn passOn);
  void RunWeaponReturn(float step);
  void FollowCenter(float step);
  int DefenderLevel() const;
  Wheel* CenterWheel() const;
  kx::Routine HidingRoutine(float time);
  /// The drones on points that hold one.
  std::vector<DronePlayer*> AttachedDrones() const;
};
