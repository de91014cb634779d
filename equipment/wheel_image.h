#pragma once
// The preview component of a wheel model: its connect points, one per wheel unit, placed by the
// body's MechaBodyImage on the body's wheel points of the same keys.

#include <vector>

#include "battle/connect_point.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class WheelImage final : public kx::Component {
 public:
  /// Every ConnectPoint below the model (inactive ones included), in hierarchy order, collected
  /// when the model is created.
  std::vector<kx::Ref<ConnectPoint>> connectPoints;

 protected:
  void Awake() override;
};
