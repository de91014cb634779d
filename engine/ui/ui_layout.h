#pragma once
// The layout pass: walks every active object of the loaded scenes and the kept scene, parents
// before children, and brings rectangles, content fitters and grid layouts up to date. Roots with
// no RectTransform anywhere below are skipped (found again when the hierarchy changes). The event
// system runs it each frame before the pointer events and before the render phase;
// Canvas::ForceUpdateCanvases runs it on request.

namespace kx {

class GameObject;

class UiLayout final {
 public:
  static void UpdateAll();
  /// One subtree.
  static void Update(GameObject& root);
};

}  // namespace kx
