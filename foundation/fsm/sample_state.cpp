/*
 * Logs one fixed line on enter, exit and update, without touching the owner; Instance() makes the
 * shared state on first use.
 */
#include "foundation/fsm/sample_state.h"

#include "engine/core/debug.h"

SampleState& SampleState::Instance() {
  static SampleState state;
  return state;
}

void SampleState::EnterState(BaseEntity* /*owner*/) {
  kx::Debug::Log("EnterState");
}
void SampleState::ExitState(BaseEntity* /*owner*/) {
  kx::Debug::Log("ExitState");
}
void SampleState::UpdateState(BaseEntity* /*owner*/) {
  kx::Debug::Log("UpdateState");
}
