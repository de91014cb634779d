#pragma once
// A sample state of SceneEntity that does nothing.

#include "foundation/fsm/scene_entity.h"
#include "foundation/fsm/state.h"

class SceneInitState final : public State<SceneEntity> {
 public:
  static SceneInitState& Instance() {
    static SceneInitState state;
    return state;
  }

  void EnterState(SceneEntity* /*owner*/) override {}
  void ExitState(SceneEntity* /*owner*/) override {}
  void UpdateState(SceneEntity* /*owner*/) override {}
};
