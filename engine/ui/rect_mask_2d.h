#pragma once
// Clips its subtree to its own rectangle: touches outside it do not reach the graphics below
// (a scroll view's viewport), and the render pass clips their drawing to screenRect().

#include "engine/core/component.h"
#include "engine/core/vector2.h"

namespace kx {

class GameObject;

class RectMask2D final : public Component {
 public:
  /// False when an active, enabled mask on `object` or above does not contain `screenPoint`.
  static bool PassesMasks(const GameObject& object, Vector2 screenPoint);
  /// True while some mask is active and enabled (walks for masks are skipped without one).
  static bool AnyLive();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kx
