#pragma once
// A sample state that logs its calls ("EnterState", "ExitState", "UpdateState").

#include "foundation/base_entity.h"
#include "foundation/state.h"

class IdleState final : public State<BaseEntity> {
 public:
  static IdleState& Instance();

  void EnterState(BaseEntity* owner) override;
  void ExitState(BaseEntity* owner) override;
  void UpdateState(BaseEntity* owner) override;
};
