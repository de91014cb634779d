#pragma once
// Records whether an interface control is held: set by its pointer press, cleared by the
// release (a cancelled touch releases too).

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

class UIPressManual final : public kx::Component,
                            public kx::IPointerDownHandler,
                            public kx::IPointerUpHandler {
 public:
  bool press = false;

  void OnPointerDown(const kx::PointerEventData&) override { press = true; }
  void OnPointerUp(const kx::PointerEventData&) override { press = false; }
};
