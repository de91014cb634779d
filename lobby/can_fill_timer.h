#pragma once
// The lobby's can timer: the can count and the countdown to the next can.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class CanFillTimer final : public kx::Component {
 public:
  static kx::Ref<CanFillTimer> instance;

  /// Refreshes the can display from the player record.
  void SyncCanTimer();
};
