#pragma once
// The enemy's five states, each one shared instance (made on first use) serving every enemy;
// every per-enemy value lives in the EnemyEntity. Transitions: idle -> pursuit when the radar
// sees a target (aggressive only); pursuit -> back when it sees none; pursuit -> interval when
// backing off applies; interval -> pursuit at the back-off point; back -> pursuit on a target;
// back -> idle at home; any -> idle on spawn. A step that changes state finishes the old
// state's update.

#include "battle/enemy_entity.h"
#include "foundation/fsm/state.h"

/// The shared instance of state S: the first constructed takes `instance`; Instance() makes one
/// on first use.
template <class S>
class EnemyState : public State<EnemyEntity> {
 public:
  static inline EnemyState* instance = nullptr;
  static S* Instance() {
    if (instance == nullptr) {
      static S state;
      (void)state;
    }
    return static_cast<S*>(instance);
  }

 protected:
  EnemyState() {
    if (instance == nullptr) instance = this;
  }
};

/// Waits and patrols around its point.
class EnemyIdleState final : public EnemyState<EnemyIdleState> {
 public:
  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Chases and faces the seen target; the weapons fire on their own.
class EnemyPursuitAndAttackState final : public EnemyState<EnemyPursuitAndAttackState> {
 public:
  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Drives back to its spawn position.
class EnemyBackState final : public EnemyState<EnemyBackState> {
 public:
  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Backs off to keep its distance.
class EnemyIntervalState final : public EnemyState<EnemyIntervalState> {
 public:
  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};

/// Does nothing; never entered.
class EnemyPatternState final : public EnemyState<EnemyPatternState> {
 public:
  void EnterState(EnemyEntity* owner) override;
  void ExitState(EnemyEntity* owner) override;
  void UpdateState(EnemyEntity* owner) override;
};
