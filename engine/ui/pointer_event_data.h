#pragma once
// What a pointer event tells its handler. The object pointers are valid during the call only.

#include "engine/core/vector2.h"

namespace kx {

class GameObject;

struct PointerEventData {
  /// The touch's fingerId.
  int pointerId = 0;
  /// Screen pixels, origin bottom left.
  Vector2 position;
  /// Movement since the last event of this pointer.
  Vector2 delta;
  /// Where the press began.
  Vector2 pressPosition;
  /// The topmost raycast target under the pointer now (null over nothing).
  GameObject* pointerCurrentRaycast = nullptr;
  /// The object that took the press (its pointer-down or click handler); null once a drag of
  /// another object took the pointer over.
  GameObject* pointerPress = nullptr;
  /// The raycast target hit by the press.
  GameObject* rawPointerPress = nullptr;
  /// The object receiving the drag events, if any.
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  /// Still a click candidate (no drag of another object started).
  bool eligibleForClick = false;
};

}  // namespace kx
