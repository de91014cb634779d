#pragma once
// Screen points and interface rectangles. Screen points are pixels, origin bottom left, y up.
// Under a screen-space canvas (overlay or camera) world units are screen pixels, so the camera
// does not change the result. Under a world-space canvas the screen point is taken into the
// world by the mapping the renderer installs (SetWorldSpaceMapping) with the given camera, or
// the canvas's worldCamera; without a mapping such points give false.

#include <functional>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace kx {

class Object;
class RectTransform;

class RectTransformUtility final {
 public:
  /// Screen point -> world point on the plane z = 0, for a camera (null: the canvas's camera).
  using WorldSpaceMapping =
      std::function<bool(const Object* camera, Vector2 screenPoint, Vector3* worldPoint)>;

  /// The point of `rect`'s local space (relative to its pivot) under `screenPoint`. False, and
  /// `localPoint` untouched, when it cannot be mapped.
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint,
                                                 const Object* camera, Vector2* localPoint);
  /// The world point under `screenPoint` in `rect`'s plane.
  static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint,
                                                 const Object* camera, Vector3* worldPoint);
  /// True when `screenPoint` falls inside `rect` (Rect::Contains: lower and left edges in).
  static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint,
                                           const Object* camera = nullptr);
  static void SetWorldSpaceMapping(WorldSpaceMapping mapping);
};

}  // namespace kx
