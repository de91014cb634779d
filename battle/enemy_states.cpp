#include "battle/enemy_states.h"

namespace {

// The shared instance: the first constructed takes the slot; Instance makes one on first use.
template <class S>
S* SharedState(S*& slot) {
  if (slot == nullptr) {
    static S state;
    (void)state;
  }
  return slot;
}

void SetEndReached(EnemyEntity* owner, float distance) {
  if (kx::NavAgent* agent = owner->path.Get()) agent->endReachedDistance = distance;
}

}  // namespace

EnemyIdleState* EnemyIdleState::instance = nullptr;
EnemyPursuitAndAttackState* EnemyPursuitAndAttackState::instance = nullptr;
EnemyBackState* EnemyBackState::instance = nullptr;
EnemyIntervalState* EnemyIntervalState::instance = nullptr;
EnemyPatternState* EnemyPatternState::instance = nullptr;

EnemyIdleState::EnemyIdleState() {
  if (instance == nullptr) instance = this;
}
EnemyIdleState* EnemyIdleState::Instance() {
  return SharedState(instance);
}

void EnemyIdleState::EnterState(EnemyEntity* owner) {
  owner->isIdle = true;
  SetEndReached(owner, 0);
  owner->prevPatrolIndex = -1;
  owner->isAction = false;
  owner->eEnemyPersonality = owner->eOriginPersonality;
}
void EnemyIdleState::ExitState(EnemyEntity* owner) {
  owner->isIdle = false;
}
void EnemyIdleState::UpdateState(EnemyEntity* owner) {
  if (owner->eEnemyPersonality == EEnemyPersonality::Aggressive) owner->Searching();
  if (owner->canPatrol) owner->Patrol();
}

EnemyPursuitAndAttackState::EnemyPursuitAndAttackState() {
  if (instance == nullptr) instance = this;
}
EnemyPursuitAndAttackState* EnemyPursuitAndAttackState::Instance() {
  return SharedState(instance);
}

void EnemyPursuitAndAttackState::EnterState(EnemyEntity* owner) {
  owner->SetSearchTarget();
  SetEndReached(owner, owner->attackRange);
  owner->isAction = true;
}
void EnemyPursuitAndAttackState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyPursuitAndAttackState::UpdateState(EnemyEntity* owner) {
  owner->ChasingAndAttack();
}

EnemyBackState::EnemyBackState() {
  if (instance == nullptr) instance = this;
}
EnemyBackState* EnemyBackState::Instance() {
  return SharedState(instance);
}

void EnemyBackState::EnterState(EnemyEntity* owner) {
  owner->SetSpawnPosition();
  SetEndReached(owner, 0);
  owner->isAction = true;
}
void EnemyBackState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyBackState::UpdateState(EnemyEntity* owner) {
  owner->BackToSpawn();
}

EnemyIntervalState::EnemyIntervalState() {
  if (instance == nullptr) instance = this;
}
EnemyIntervalState* EnemyIntervalState::Instance() {
  return SharedState(instance);
}

void EnemyIntervalState::EnterState(EnemyEntity* owner) {
  owner->SetBackwardPosition();
}
void EnemyIntervalState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyIntervalState::UpdateState(EnemyEntity* owner) {
  SetEndReached(owner, 0);
  owner->MovingBackwardChecker();
}

EnemyPatternState::EnemyPatternState() {
  if (instance == nullptr) instance = this;
}
EnemyPatternState* EnemyPatternState::Instance() {
  return SharedState(instance);
}

void EnemyPatternState::EnterState(EnemyEntity* /*owner*/) {}
void EnemyPatternState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyPatternState::UpdateState(EnemyEntity* /*owner*/) {}
