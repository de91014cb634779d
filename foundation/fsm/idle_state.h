#pragma once
// A sample state that logs its calls ("EnterState", "ExitState", "UpdateState").

#include "foundation/fsm/base_entity.h"
#include "foundation/fsm/state.h"

class IdleState final : public State<BaseEntity> {
 public:
  static IdleState& Instance();

  void EnterState(BaseEntity* owner) override;
  void ExitState(BaseEntity* owner) override;
  void UpdateState(BaseEntity* owner) override;
};
