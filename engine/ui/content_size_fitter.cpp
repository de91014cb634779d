/*
 * Joins the layout drivers while enabled and, at each SetLayout, copies the preferred size of the
 * grid beside it to the fitted axes. It goes before the grid so that cells are aligned in the new
 * size.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/component_registry.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/live_count.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace kx {

KX_COMPONENT(ContentSizeFitter, horizontalFit, verticalFit);

void ContentSizeFitter::OnEnable() {
  ++LiveCount<ContentSizeFitter>();
  UiLayout::JoinDriver(*this);
}

void ContentSizeFitter::OnDisable() {
  --LiveCount<ContentSizeFitter>();
  UiLayout::LeaveDriver(*this);
}

void ContentSizeFitter::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  const GridLayoutGroup* grid = GetComponent<GridLayoutGroup>();
  // With no RectTransform or no grid there is nothing to measure, and the size stays.
  if (rt == nullptr || grid == nullptr) return;
  // The grid's minimum and preferred sizes are the same.
  const Vector2 preferred = grid->PreferredSize();
  // MinSize and PreferredSize act alike here.
  if (horizontalFit != FitMode::Unconstrained)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
  if (verticalFit != FitMode::Unconstrained)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace kx
