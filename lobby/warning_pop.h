#pragma once
// The shared numbered warning pop-up. It changes no state: the caller has already refused its
// operation.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "lobby/e_warning_type.h"

class WarningPop final : public kx::Component {
 public:
  static kx::Ref<WarningPop> instance;

  void Init();
  void OpenWarningPop(EWarningType type);
  void CloseWarningPop();
};
