/*
 * Moves the scroll view to `resetValue` vertically whenever the component is enabled; without a
 * scroll view it does nothing.
 */
#include "foundation/ui/scroll_rect_re_pos.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(ScrollRectRePos, resetValue);

void ScrollRectRePos::OnEnable() {
  if (kx::ScrollRect* scroll = uiScrollRect.Get())
    scroll->SetVerticalNormalizedPosition(resetValue);
}
