#pragma once
// Delivers touches to the interface. Each frame, after the input system, it runs the layout pass
// and then, for every touch in order:
//
//   Began      hit-test (UiGraphics from the top; raycastTarget graphics of screen-space canvases
//              whose CanvasGroups block raycasts and whose RectMask2Ds contain the point); the
//              first object from the hit up with an IPointerDownHandler takes the press (else the
//              first with an IPointerClickHandler); the first with an IDragHandler takes drags
//   Moved      past `pixelDragThreshold` from the press point: OnBeginDrag, then OnDrag with
//              each move; a drag taken by another object than the press sends the press its
//              OnPointerUp and cancels its click
//   Ended      OnPointerUp to the press; OnPointerClick when the release hits the same object;
//              OnEndDrag to a running drag
//   Canceled   as Ended, without a click
//
// Only touches count: the mouse reaches the interface as the window backend's touch, so no
// control is ever clicked twice, and one finger clicks only the topmost control under it. An
// exception in a handler is logged with the object's name; the other handlers still run.
// Every Engine gets one; it also runs the layout pass at the start of the render phase.

#include <map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/input/touch.h"
#include "engine/ui/pointer_event_data.h"

namespace kx {

class GameObject;
class Graphic;

class EventSystem final : public EngineSystem {
 public:
  /// After the input system (-900), before the render system (1000).
  static constexpr int kPriority = -500;

  /// The running engine's event system, or null.
  static EventSystem* current();

  int priority() const override { return kPriority; }
  void BeginFrame() override;
  void Render() override;

  /// Pixels a press must move before it becomes a drag.
  float pixelDragThreshold = 10.0f;
  /// Switched off, it delivers nothing (running presses are dropped without events).
  bool enabled = true;

  /// The raycast targets under `screenPoint`, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
  /// The topmost raycast target's object under `screenPoint`, or null.
  GameObject* RaycastTopmost(Vector2 screenPoint) const;
  /// True while the pointer is down over a raycast target (as of its last event).
  bool IsPointerOverGameObject(int pointerId) const;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> hit;
    Ref<GameObject> press;
    Ref<GameObject> rawPress;
    Ref<GameObject> drag;
  };
  void Press(const Touch& touch);
  void Move(Pointer& pointer, const Touch& touch);
  void Release(Pointer& pointer, const Touch& touch);
  void Fill(Pointer& pointer) const;

  std::map<int, Pointer> pointers_;
};

}  // namespace kx
