/*
 * Runs a minimal enemy that starts idle, steps its state machine on each physics step and is
 * destroyed once Lose has used up its health.
 */
#include "battle/enemy_ai.h"

#include "battle/enemy_states.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(EnemyAI, isAction, isLive, entityLevel, rewardExp, objTarget, HP, objBulletImpact);

void EnemyAI::Start() {
  stateMachine.ChangeState(EnemyIdleState::Instance());
}

void EnemyAI::FixedUpdate() {
  stateMachine.Update();
}

void EnemyAI::Hit() {
  Lose(10);
}

void EnemyAI::HitSecond() {
  Lose(1);
}

void EnemyAI::Lose(int amount) {
  HP -= amount;
  if (HP <= 0) kx::Object::Destroy(gameObject());
}
