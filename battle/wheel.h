#pragma once
// The wheel unit: the part that touches the ground and moves the machine (the body follows it).
// The player's is driven by position from the joystick; an enemy's carries the path agent,
// which gets its speed and turn rate from here. A destroyed player wheel drives at half speed
// and comes back full after kReturnSeconds of physics steps.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/collider_bridge.h"
#include "battle/connect_point.h"
#include "battle/e_owner.h"
#include "battle/mecha.h"
#include "engine/anim/animator.h"
#include "engine/anim/material.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody_2d.h"
#include "foundation/tables/item_rows.h"

class Wheel final : public Mecha {
 public:
  /// Seconds a destroyed player wheel waits before it is full again.
  static constexpr float kReturnSeconds = 7.0f;
  /// Speed factor while the player's wheel is destroyed.
  static constexpr float kDestroyedSpeedRatio = 0.5f;
  /// Row speeds are in 1/50 world units per second.
  static constexpr float kSpeedDivisor = 50.0f;
  /// The dash drives this many times the current speed.
  static constexpr float kDashSpeedFactor = 2.5f;

  EOwner eOwner = EOwner::Player;
  WheelData wheelData;  // the base row (an enemy template names only its itemCode)
  WheelData levelUpData;
  float moveSpeed = 1;     // world units per second after the rules
  float rotateSpeed = 90;  // degrees per second
  float realMoveSpeed = 0;
  float realRotateSpeed = 0;
  std::vector<kx::Ref<ColliderBridge>> wheelColliders;
  std::vector<kx::Ref<ConnectPoint>> connectPoints;  // the unit's own points (player units)
  kx::Ref<kx::Rigidbody2D> steeringRd2D;
  kx::Vector3 moveDir;
  std::vector<kx::Ref<kx::GameObject>> objTrailPoint;
  std::vector<kx::Vector3> prevTrailPoint;
  std::string trailEffectKey;             // pool key of a trail mark; "" for none
  float trailInterval = 1;                // distance a trail point travels between two marks
  kx::Ref<kx::GameObject> objSmokeTrail;  // optional trail follower template
  kx::Ref<kx::GameObject> objBody;
  kx::Ref<kx::NavAgent> aiPath;  // enemy units
  kx::Ref<kx::AudioSource> moveAudio;
  std::vector<kx::Ref<kx::Animator>> wheelsAnim;
  std::string railType;  // "Tire", "Rail", "Leg" or ""
  std::vector<kx::Ref<kx::SpriteRenderer>> spriteRenderers;
  std::vector<kx::Material> originMat;
  bool isFlashing = false;
  float flashSpeed = 3;
  float moveSpeedRatio = 1;
  bool isRespawn = false;  // the player's wheel is destroyed and waiting to return
  float addRespawnTime = 0;
  std::int32_t nowLevel = 1;  // the defender level in the damage rule

  void SetWheelData(const WheelData& data, int level);
  void RefreshDataFromLevel(int level) { SetWheelData(wheelData, level); }
  /// Attaches the unit to `body`: its points take the body's wheel points of the same keys (a
  /// key the body lacks leaves that point, logged), and the speed adds the body's.
  void SetBody(kx::GameObject* body);
  void SetSpeedForAI(float addSpeed);
  /// moveSpeed /= 50; an enemy's agent takes it as maximum speed with rotateSpeed.
  void CalcFinalMoveSpeed();
  void AddState(float addSpeed) { moveSpeed = levelUpData.movingSpeed + addSpeed; }
  void SkillMoveSpeed(float ratio) { moveSpeed *= ratio; }
  std::string GetRailTypeString() const;

  void InitMecha() override;
  float GetMechaHP() override;
  void ResetMechaHP() override;
  using Mecha::Hit;
  void Hit(const DamageData& data, int attackerLevel) override;
  void TrueHit(const DamageData& data) override;
  int GetDEF() const { return entityStatus.DEF; }
  void SetEntityStatus(const EntityStatus& status);

  /// One physics step of the stick: turn toward `dir`, move by position (walls stop it).
  void SteeringWheel(kx::Vector3 dir, float power);
  /// One physics step of the dash; returns the distance moved.
  float SteeringSkill(kx::Vector3 dir);
  void SteeringFix();
  void FixedJointLock();
  void ActiveDashSkill(bool set);
  void ActiveDashDamage(const DamageData& data);

  void Flash();
  void Hiding(float moveRatio);
  void ResetHidingValue();
  void ResetMaterial();
  void SetWheelInvisible(bool set);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  /// Steps 2 to 5 of a hit after the rule's loss `loss` (slot sum adds `slotAdd`).
  void TakeLoss(const DamageData& data, float loss, float slotAdd, bool firstTime);
  void LeaveTrails();
};
