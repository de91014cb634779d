#pragma once
// One finger on the screen during one frame.

#include "engine/core/vector2.h"

namespace kx {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Small, stable for the finger's life; freed when it lifts (the next finger may reuse it).
  int fingerId = 0;
  /// Screen pixels, origin bottom left, y up.
  Vector2 position;
  /// Movement since the last frame, pixels.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace kx
