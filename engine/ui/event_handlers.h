#pragma once
// Interfaces a component implements to receive pointer events from the event system. The
// event goes to the first object, from the hit raycast target up through its parents, with an
// active and enabled component implementing the interface; every such component of that object
// gets it.
//
//   class UIPressManual final : public kx::Component, public kx::IPointerDownHandler,
//                               public kx::IPointerUpHandler { ... };

#include "engine/ui/pointer_event_data.h"

namespace kx {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Sent to the object that took the press, when the pointer lifts or is cancelled (or when a
/// drag of another object takes the pointer over).
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Sent when the pointer lifts over the same object that took the press, without a drag of
/// another object in between. A cancelled touch clicks nothing.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Sent once the pointer has moved past the drag threshold, to the object that takes drags.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace kx
