/*
 * Tracks whether a control is held, accepting a press only if the control is interactable at that
 * moment.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace kx {

void Selectable::Awake() {
  gameObject()->AddComponent<RectTransform>();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
}

void Selectable::OnPointerDown(const PointerEventData&) {
  pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}

void Selectable::OnDisable() {
  // Without this, a control disabled while held would still read as pressed once enabled again.
  pressed_ = false;
}

}  // namespace kx
