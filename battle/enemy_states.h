#pragma once
// The enemy's five states, each one shared instance (made on first use) serving every enemy;
// every per-enemy value lives in the EnemyEntity. Transitions: idle -> pursuit when the radar
// sees a target (aggressive only); pursuit -> back when it sees none; pursuit -> interval when
// backing off applies; interval -> pursuit at the back-off point; back -> pursuit on a target;
// back -> idle at home; any -> idle on spawn. A step that changes state finishes the old
// state's update.

#include "battle/enemy_entity.h"
#include "foundation/fsm/state.h"

/// Waits and patrols around its point.
class EnemyIdleState final : public State<EnemyEntity> {
 public:
  static EnemyIdleState* instance;
  EnemyIdleState();
  static EnemyIdleState* Instance();

  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Chases and faces the seen target; the weapons fire on their own.
class EnemyPursuitAndAttackState final : public State<EnemyEntity> {
 public:
  static EnemyPursuitAndAttackState* instance;
  EnemyPursuitAndAttackState();
  static EnemyPursuitAndAttackState* Instance();

  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Drives back to its spawn position.
class EnemyBackState final : public State<EnemyEntity> {
 public:
  static EnemyBackState* instance;
  EnemyBackState();
  static EnemyBackState* Instance();

  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Backs off to keep its distance.
class EnemyIntervalState final : public State<EnemyEntity> {
 public:
  static EnemyIntervalState* instance;
  EnemyIntervalState();
  static EnemyIntervalState* Instance();

  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Does nothing; never entered.
class EnemyPatternState final : public State<EnemyEntity> {
 public:
  static EnemyPatternState* instance;
  EnemyPatternState();
  static EnemyPatternState* Instance();

  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};
