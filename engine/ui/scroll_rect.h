#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own RectTransform when unset)
// along the allowed axes. Clamped keeps the content covering the viewport (a content smaller
// than the viewport stays where its pivot puts it); Unrestricted lets it go anywhere. The
// normalised position is 0 at the bottom / left end and 1 at the top / right end.
//
// The content is expected to be a child of the viewport (or of an object with the same scale).
// A button inside the content that is dragged past the drag threshold hands the pointer over to
// the scroll view: it gets its pointer-up and no click.

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace kx {

class RectTransform;

class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  /// Elastic is kept for documents and behaves as Clamped (no spring-back animation).
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Called with normalizedPosition() after the content moved.
  UiEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value);

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void Awake() override;

 private:
  RectTransform* View();
  /// Content and view bounds in the viewport's local units (content widened to the view as its
  /// pivot says when smaller).
  bool Bounds(Rect* contentBounds, Rect* viewBounds);
  float NormalizedOn(int axis);
  void SetNormalizedOn(int axis, float value);
  void MoveContentTo(Vector2 anchored);

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
};

NLOHMANN_JSON_SERIALIZE_ENUM(ScrollRect::MovementType,
                             {{ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                              {ScrollRect::MovementType::Elastic, "Elastic"},
                              {ScrollRect::MovementType::Clamped, "Clamped"}})

}  // namespace kx
