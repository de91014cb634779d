/*
 * Moves a content rectangle relative to a viewport, by dragging or by setting a normalized
 * position per axis. Bounds measures both rectangles in the viewport's local space, and the
 * normalized values and the drag limits are derived from it. Each route ends in MoveContentTo,
 * which applies the new anchored position and raises onValueChanged. OnBeginDrag stores the
 * starting pair of pointer and content positions, and OnDrag works from that pair until OnEndDrag
 * clears the flag.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace kx {

KX_COMPONENT(ScrollRect, content, viewport, horizontal, vertical, movementType);

namespace {

constexpr float kNoRoom = 1e-3f;  // canvas units; below this the content does not scroll

float Get(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

void Set(Vector2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

void ScrollRect::Awake() {
  gameObject()->AddComponent<RectTransform>();
}

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Bounds(Rect* contentBounds, Rect* viewBounds) {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (view == nullptr || c == nullptr) return false;
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // GetWorldCorners refreshed only the content and its parents; the viewport need not be among
  // them.
  view->ForceUpdateRectTransforms();
  Vector2 lo{INFINITY, INFINITY};
  Vector2 hi{-INFINITY, -INFINITY};
  for (const Vector3& w : corners) {
    const Vector3 p = view->InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  *viewBounds = view->rect();
  // Content smaller than the viewport is padded to the viewport's size, split by its pivot.
  // Content 60 high in a viewport of 100 with pivot y 1 has an excess of 40, all added below, so
  // it rests against the top edge.
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = Get(viewBounds->size(), axis) - (Get(hi, axis) - Get(lo, axis));
    if (excess > 0.0f) {
      const float p = Get(c->pivot, axis);
      Set(lo, axis, Get(lo, axis) - excess * p);
      Set(hi, axis, Get(hi, axis) + excess * (1.0f - p));
    }
  }
  *contentBounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  return true;
}

float ScrollRect::NormalizedOn(int axis) {
  Rect cb, vb;
  if (!Bounds(&cb, &vb)) return 0.0f;
  const float hidden = Get(cb.size(), axis) - Get(vb.size(), axis);
  // With no room the division below would be by zero or nearly so; only which side the content
  // lies on is reported.
  if (hidden <= kNoRoom) return Get(vb.min(), axis) > Get(cb.min(), axis) ? 1.0f : 0.0f;
  return (Get(vb.min(), axis) - Get(cb.min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
  Rect cb, vb;
  RectTransform* c = content.Get();
  if (c == nullptr || !Bounds(&cb, &vb)) return;
  const float hidden = Get(cb.size(), axis) - Get(vb.size(), axis);
  // Inverse of NormalizedOn: with 200 units hidden, 0.25 puts the content's lower edge 50 below
  // the viewport's. The value is not clamped, so one outside 0 to 1 moves the content past an
  // edge.
  const float wantedMin = Get(vb.min(), axis) - value * std::max(hidden, 0.0f);
  const float shift = wantedMin - Get(cb.min(), axis);
  if (std::fabs(shift) < 1e-4f) return;
  Vector2 anchored = c->anchoredPosition;
  Set(anchored, axis, Get(anchored, axis) + shift);
  MoveContentTo(anchored);
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
  RectTransform* c = content.Get();
  // An unchanged position raises no event, so a handler that sets the same position again does not
  // recurse.
  if (c == nullptr || anchored == c->anchoredPosition) return;
  c->anchoredPosition = anchored;
  c->ForceUpdateRectTransforms();
  onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() {
  return {NormalizedOn(0), NormalizedOn(1)};
}

// Each axis moves separately, so listeners can be called twice, the first time with only x
// applied.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedOn(0, position.x);
  SetNormalizedOn(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() {
  return NormalizedOn(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedOn(0, value);
}

float ScrollRect::verticalNormalizedPosition() {
  return NormalizedOn(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedOn(1, value);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  RectTransform* c = content.Get();
  // From the press point, so the content stays under the finger past the drag threshold.
  dragging_ = c != nullptr && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                  View(), data.pressPosition, nullptr, &pointerStart_);
  if (dragging_) contentStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* c = content.Get();
  Vector2 local;
  if (!dragging_ || c == nullptr ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), data.position, nullptr,
                                                                &local))
    return;
  // Measured from the start of the drag, not the last event, so clamping on one event does not
  // shift later ones: content at 0, pressed at 10 and now at 40, wants 30.
  Vector2 wanted = contentStart_ + (local - pointerStart_);
  if (!horizontal) wanted.x = c->anchoredPosition.x;
  if (!vertical) wanted.y = c->anchoredPosition.y;
  if (movementType != MovementType::Unrestricted) {
    // Shift the candidate back so that the content still covers the viewport.
    const Vector2 before = c->anchoredPosition;
    // Bounds reads the content's own field, so the candidate is put in place just to be measured.
    c->anchoredPosition = wanted;
    Rect cb, vb;
    if (Bounds(&cb, &vb)) {
      // Both axes are limited, even one whose scrolling is switched off.
      for (int axis = 0; axis < 2; ++axis) {
        float offset = 0.0f;
        // Bounds made the content at least as large as the viewport, so a gap can open at one end
        // only. A content edge at 15 against a viewport edge at 0 gives an offset of -15.
        if (Get(cb.min(), axis) > Get(vb.min(), axis))
          offset = Get(vb.min(), axis) - Get(cb.min(), axis);
        else if (Get(cb.max(), axis) < Get(vb.max(), axis))
          offset = Get(vb.max(), axis) - Get(cb.max(), axis);
        Set(wanted, axis, Get(wanted, axis) + offset);
      }
    }
    // Put back so that MoveContentTo compares with the real old position; left in place, a
    // candidate that needed no shift would look unchanged and raise no event.
    c->anchoredPosition = before;
  }
  MoveContentTo(wanted);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

}  // namespace kx
