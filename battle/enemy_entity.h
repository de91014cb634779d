#pragma once
// An enemy machine's entity: its state machine and the steps its states run (search, patrol,
// chase and facing, back-off, return), the health bar, the hit progress and the kill. Enemy (the
// pooled template's class) adds spawning, the level set-up and the physics step.
//
// Calling order of a spawn: the pool's Spawn (idle state, bar made), then the spawner sets
// entityLevel and calls LevelInitEnemy, SetSpawnObject and AllResetMaterial. A kill (SaveEnemy)
// switches body and wheel off at once and returns the object to its pool 5 seconds later.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/ai_target_marker.h"
#include "battle/e_enemy_personality.h"
#include "battle/enemy_inert_parts.h"
#include "battle/radar_with_fov_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/nav/nav_agent.h"
#include "foundation/fsm/base_entity.h"
#include "foundation/fsm/state_machine.h"

class HUDPack;
class Mecha;
class MechaBody;
class Wheel;

class EnemyEntity : public BaseEntity {
 public:
  /// Distance below which a patrol or the return counts as arrived, world units.
  static constexpr float kArriveDistance = 0.1f;
  /// Distance below which a back-off point counts as reached, world units.
  static constexpr float kBackOffArriveDistance = 0.5f;
  /// Facing turns at most this fast while the agent stands, degrees per second.
  static constexpr float kFacingDegreesPerSecond = 90.0f;
  /// Seconds from a kill to the return to the pool, and from a clearing kill to the clear flow.
  static constexpr float kSaveInPoolSeconds = 5.0f;
  static constexpr float kGameClearSeconds = 2.0f;

  EEnemyPersonality eEnemyPersonality = EEnemyPersonality::Defensive;
  /// The template's personality: back on every spawn and every idle entry.
  EEnemyPersonality eOriginPersonality = EEnemyPersonality::Defensive;
  StateMachine<EnemyEntity> stateMachine{this};
  /// The wheel unit, which carries the path agent; the enemy's position is taken from it.
  kx::Ref<kx::GameObject> objSteering;
  /// The body (MechaBody, its FOV2D, the weapons).
  kx::Ref<kx::GameObject> objBody;
  kx::Ref<AI_TargetMarker> targetMarker;
  kx::Ref<kx::NavAgent> path;
  /// The radar; its objTarget is the target seen now.
  kx::Ref<RadarWithFOV2D> searchFov;
  float searchRange = 5;  // carried
  float chaseRange = 3;   // carried
  /// The smallest view radius of the body's and the weapons' sensors, taken at every spawn.
  float attackRange = 3;
  /// Where the enemy stood at its last spawn: home of patrols and of the return.
  kx::Vector3 spawnPoint;
  /// The target being chased; empty for none.
  kx::Ref<kx::GameObject> objTarget;
  /// A health bar is made at spawn.
  bool haveHUD = false;
  bool canPatrol = false;
  kx::Ref<kx::GameObject> objHUD;
  std::int32_t originHP = 0;
  std::int32_t totalHP = 0;
  std::int32_t prevHP = 0;
  /// Every machine part below the enemy, collected when the object is created.
  std::vector<kx::Ref<Mecha>> mechas;
  std::int32_t totalDef = 0;  // carried
  /// The point the bar follows.
  kx::Ref<kx::GameObject> objHPBarPoint;
  /// objHPBarPoint's offset from objSteering (local), taken when the object is created.
  kx::Vector2 barPointOffset;
  bool isIdle = true;
  /// Radius of the random circle around a single patrol point or the spawn position.
  float patrolCircleRatio = 1;
  bool isPatrol = false;
  /// Idle seconds left before the next patrol roll.
  float idleTime = 1;
  kx::Vector2 idleTimeInterval{1, 5};
  /// Chance, 0 to 1, that a roll starts a patrol.
  float patrolPercent = 0.5f;
  /// "FX_Explosion" when empty.
  std::string destroyEffectKey;
  kx::Ref<kx::GameObject> objDestroyEffct;
  kx::Ref<kx::GameObject> objSpawnPoint;
  std::vector<kx::Ref<kx::GameObject>> patrolList;
  /// Index left out of the next patrol draw; only ever -1, so every draw is among all points.
  std::int32_t prevPatrolIndex = -1;
  std::vector<kx::Ref<kx::GameObject>> searchPatrolList;
  bool onePatrolFinished = false;
  bool isBoss = false;
  bool isFinalBoss = false;
  /// Key of the boss name shown when the boss spawns; "" spawns it without banner.
  std::string bossCode;
  kx::Vector3 backwaradPos;
  /// Backs off when the target comes close.
  bool isMovingBackward = false;
  /// Backs off only at or below this health ratio (0 to 1); 1 or more means always.
  float moveBackward_HPRate = 100;
  std::vector<kx::Ref<EnemyPatternWeapon>> patternWeapon;  // carried
  kx::Vector3 backDir;

  /// Remembers the point and rebuilds patrolList from the active transforms below it.
  void SetSpawnObject(kx::GameObject* point);
  /// After every hit on the body: a defensive enemy turns aggressive, the bar shows the damage
  /// when the health changed, and at zero health the enemy dies.
  void MechaHitProgress(int hitDamage);
  /// The kill (also of the adds of a dying boss); nothing when not alive.
  void SaveEnemy();
  float GetHpRatio() const;
  /// The enemy's sector opened or closed: bar and boss panel shown or hidden.
  void ActiveEenemy();
  void DeactiveEenemy();
  void SetEnemyLevel(int level) { entityLevel = level; }
  void SetHPGage();
  /// The stage interface's clear flow (run by a delayed call).
  void GameClear();
  /// Back into the pool; the bar destroyed.
  void SaveInPool();
  /// The drop rolls, called by the kill.
  void DropItem();
  void BossItemDrop();

  // --- the state steps ------------------------------------------------------------------------
  void Searching();
  void Patrol();
  void SetSearchTarget();
  void ChasingAndAttack();
  void FacingTarget();
  void CheckingInterval();
  void SetSpawnPosition();
  void BackToSpawn();
  void SetBackwardPosition();
  void MovingBackwardChecker();
  /// No target; the marker back at spawnPoint.
  void ResetEntity();
  /// ResetEntity, the bar point back and the bar hidden.
  void ResetEnemy();
  /// The destruction effect at the wheel, when loaded.
  void SaveEnemyEffect();

 protected:
  MechaBody* Body() const;
  Wheel* SteeringWheel() const;
  /// The bar, or null (no bar made, or haveHUD off).
  HUDPack* Bar() const;

 private:
  void StartPatrol();
  void RollPatrol();
  void KillCountClear();
};
