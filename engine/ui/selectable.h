#pragma once
// Base of the controls that take presses (Button, Toggle). A control is interactable when its
// `interactable` is set, it is active and enabled, and no CanvasGroup above switches interaction
// off. A control that is not interactable still catches the touches that hit its graphics (they
// do not pass through to what lies beneath); it only does nothing with them.

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace kx {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;

  bool IsInteractable() const;
  /// Held by a pointer that pressed it (the render pass may tint it).
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  Selectable() = default;
  /// A control needs a RectTransform; one replaces a plain Transform.
  void Awake() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace kx
