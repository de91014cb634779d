/*
 * Connects the enemy's state machine to the steps of EnemyEntity. Each hook works only on the
 * owner passed in, so many enemies can share a state object. Entering pursuit, return or idle also
 * sets the agent's stopping distance, which stays in force until another state changes it.
 */
#include "battle/enemy_states.h"

namespace {

void SetEndReached(EnemyEntity* owner, float distance) {
  if (kx::NavAgent* agent = owner->path.Get()) agent->endReachedDistance = distance;
}

}  // namespace

void EnemyIdleState::EnterState(EnemyEntity* owner) {
  owner->isIdle = true;
  SetEndReached(owner, 0);
  owner->prevPatrolIndex = -1;
  owner->isAction = false;
  // A defensive enemy turned aggressive by a hit calms down again here.
  owner->eEnemyPersonality = owner->eOriginPersonality;
}
void EnemyIdleState::ExitState(EnemyEntity* owner) {
  owner->isIdle = false;
}
void EnemyIdleState::UpdateState(EnemyEntity* owner) {
  if (owner->eEnemyPersonality == EEnemyPersonality::Aggressive) owner->Searching();
  if (owner->canPatrol) owner->Patrol();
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

void EnemyBackState::EnterState(EnemyEntity* owner) {
  owner->SetSpawnPosition();
  SetEndReached(owner, 0);
  owner->isAction = true;
}
void EnemyBackState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyBackState::UpdateState(EnemyEntity* owner) {
  owner->BackToSpawn();
}

void EnemyIntervalState::EnterState(EnemyEntity* owner) {
  owner->SetBackwardPosition();
}
void EnemyIntervalState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyIntervalState::UpdateState(EnemyEntity* owner) {
  // Pursuit leaves attackRange in the agent; with that value, a back-off point nearer than
  // attackRange would count as reached without moving.
  SetEndReached(owner, 0);
  owner->MovingBackwardChecker();
}

void EnemyPatternState::EnterState(EnemyEntity* /*owner*/) {}
void EnemyPatternState::ExitState(EnemyEntity* /*owner*/) {}
void EnemyPatternState::UpdateState(EnemyEntity* /*owner*/) {}
