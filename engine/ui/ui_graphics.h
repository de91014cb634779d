#pragma once
// Every graphic that would be drawn this frame, back to front: canvases by their order
// (world-space, then camera-space, then overlay canvases; within each by sortingOrder, ties in
// scene and hierarchy order), and within a canvas in hierarchy order (parents before children,
// later siblings on top). A nested canvas with overrideSorting, or an object with a SortingGroup
// (a pop-up opened at order 300, 301 ...), forms its own entry with its own sortingOrder.
// Inactive objects, disabled graphics and disabled canvases (with their subtrees) are left out.
//
// The render pass walks this list to draw the interface; the event system walks it from the
// back (topmost first) to hit-test touches. Both share one list, built again only when something
// it depends on changed: a graphic, canvas or sorting group turned on or off (activation and
// destruction included), a change of parent or sibling order, or a canvas's or sorting group's
// order fields.

#include <cstdint>
#include <vector>

namespace kx {

class Canvas;
class Graphic;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  /// The canvas it draws with (its root canvas, or the nearest overriding one).
  const Canvas* canvas = nullptr;
  /// The order it draws with (its canvas's, or its sorting group's).
  int sortingOrder = 0;
  /// Position in the list, 0 at the back.
  int drawIndex = 0;
};

class UiGraphics final {
 public:
  /// The pointers are valid until objects are destroyed or re-parented.
  static std::vector<UiDrawItem> InDrawOrder();
  /// The shared list itself, brought up to date first. Valid until the next call that may
  /// rebuild it: copy it (InDrawOrder) to keep it across code that may change the interface.
  static const std::vector<UiDrawItem>& DrawOrder();
  /// The list is stale (a graphic or canvas turned on or off).
  static void MarkDirty();
  /// Times the list was built (tests: it is built again only when something changed).
  static std::uint64_t buildCount();
};

}  // namespace kx
