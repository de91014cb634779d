#pragma once
// Another sample state that logs its calls ("EnterState", "ExitState", "UpdateState").

#include "foundation/base_entity.h"
#include "foundation/state.h"

class SampleState final : public State<BaseEntity> {
 public:
  static SampleState& Instance();

  void EnterState(BaseEntity* owner) override;
  void ExitState(BaseEntity* owner) override;
  void UpdateState(BaseEntity* owner) override;
};
