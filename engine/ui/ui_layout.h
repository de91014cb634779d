#pragma once
// The layout pass: brings rectangles, content fitters and grid layouts up to date, parents before
// children, over the active objects of the loaded scenes and the kept scene. It lays out only
// what changed since it last looked: each live RectTransform keeps what the pass left (its
// fields, its local position, its parent), and one that differs now (a field set by a document or
// game code, a move through the Transform API, a new parent), or that just came alive (activation,
// a new object), is laid out again with everything below it. Screen-driven canvases are sized to
// the screen first, so a new screen size shows as a changed canvas rectangle; the subtrees of live
// content fitters and grid layouts run every time (they follow their children).
//
// The event system runs it before the pointer events and before the render phase; the second run
// of a frame does work only when the frame's updates changed something. Canvas::ForceUpdateCanvases
// runs it on request.

#include <cstdint>

namespace kx {

class Canvas;
class Component;
class GameObject;
class RectTransform;

class UiLayout final {
 public:
  static void UpdateAll();
  /// One subtree, whatever changed.
  static void Update(GameObject& root);

  /// Runs of UpdateAll that laid anything out, and rectangles brought up to date by it (tests:
  /// a still frame does no layout work).
  static std::uint64_t passCount();
  static std::uint64_t rectCount();

 private:
  friend class RectTransform;
  friend class Canvas;
  friend class ContentSizeFitter;
  friend class GridLayoutGroup;
  static void Join(RectTransform& rect);
  static void Leave(RectTransform& rect);
  static void JoinCanvas(Canvas& canvas);
  static void LeaveCanvas(Canvas& canvas);
  /// A live fitter or grid: its object's subtree is laid out on every run.
  static void JoinDriver(Component& driver);
  static void LeaveDriver(Component& driver);
};

}  // namespace kx
