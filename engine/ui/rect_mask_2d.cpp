/*
 * Counts live masks through OnEnable and OnDisable, so that the point test can pass at once when
 * there are none; otherwise it walks from the object to the root and fails at the first live mask
 * whose rectangle misses the point.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/live_count.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace kx {

KX_COMPONENT(RectMask2D);

void RectMask2D::OnEnable() {
  ++LiveCount<RectMask2D>();
}

void RectMask2D::OnDisable() {
  --LiveCount<RectMask2D>();
}

bool RectMask2D::AnyLive() {
  return LiveCount<RectMask2D>() > 0;
}

bool RectMask2D::PassesMasks(const GameObject& object, Vector2 screenPoint) {
  if (!AnyLive()) return true;
  for (Transform* t = object.transform(); t != nullptr; t = t->parent()) {
    const RectMask2D* mask = t->GetComponent<RectMask2D>();
    // A disabled mask does not clip, but masks further up still can.
    if (mask == nullptr || !mask->isActiveAndEnabled()) continue;
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt != nullptr && !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint))
      return false;
  }
  return true;
}

}  // namespace kx
