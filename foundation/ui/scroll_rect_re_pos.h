#pragma once
// Puts a scroll view back to a set vertical position each time it is shown (1 = top,
// 0 = bottom), whatever position it was left at.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/scroll_rect.h"

class ScrollRectRePos final : public kx::Component {
 public:
  /// The scroll view on the same object, taken when created.
  kx::Ref<kx::ScrollRect> uiScrollRect;
  float resetValue = 0.0f;

 protected:
  void Awake() override { uiScrollRect = GetComponent<kx::ScrollRect>(); }
  void OnEnable() override;
};
