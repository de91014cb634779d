/*
 * Logs a fixed line for each state callback; the owner is ignored, so one static instance can
 * serve every machine.
 */
#include "foundation/fsm/idle_state.h"

#include "engine/core/debug.h"

IdleState& IdleState::Instance() {
  static IdleState state;
  return state;
}

void IdleState::EnterState(BaseEntity* /*owner*/) {
  kx::Debug::Log("EnterState");
}
void IdleState::ExitState(BaseEntity* /*owner*/) {
  kx::Debug::Log("ExitState");
}
void IdleState::UpdateState(BaseEntity* /*owner*/) {
  kx::Debug::Log("UpdateState");
}
