#pragma once
// Kept for the scenes that carry it: a panel and the simulated safe areas of a notched phone.
// It has no behaviour while the game runs.

#include <array>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

enum class SimDevice { None = 0, iPhoneX = 1 };

class SafeAreaScreen final : public kx::Component {
 public:
  kx::Ref<kx::RectTransform> Panel;
  kx::Rect LastSafeArea;
  SimDevice Sim = SimDevice::None;
  /// Safe areas in screen fractions (x, y, width, height): upright, then sideways.
  std::array<kx::Rect, 2> NSA_iPhoneX{kx::Rect(0.0f, 0.04187192f, 1.0f, 0.9039409f),
                                      kx::Rect(0.054187194f, 0.056f, 0.89162564f, 0.944f)};
};
