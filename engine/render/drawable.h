#pragma once
// Drawable: what a component implements to be drawn. The render system finds drawables itself:
// every frame it walks the loaded scenes (then the kept scene) in hierarchy order and asks
// each active and enabled component that is also a Drawable for its items, so nothing has to
// register and a drawable that is disabled or destroyed simply stops being asked.
//
//   class SpriteRenderer final : public kx::Component, public kx::Drawable { ... };
//
// Two passes:
//  - World (sprites, particles): items in world units, asked once per camera whose culling
//    mask holds the object's layer, drawn through that camera by sorting layer, order, then
//    hierarchy order.
//  - Overlay (the interface's canvases and their widgets): items in screen pixels (origin
//    bottom-left, y up), asked once per frame and drawn over every camera. A widget puts its
//    canvas's sorting layer and order in DrawCommon, so canvases stack by their sorting and the
//    widgets of one canvas in hierarchy order (the list keeps submission order on equal keys).
//    The interface's graphics (engine/ui) are overlay drawables themselves: each puts its
//    place in UiGraphics' draw order into sortingOrder on sorting layer 0, so they stack
//    exactly as the event system hit-tests them. An overlay over the whole interface (an
//    advert) uses a higher sortingLayer.

#include <cstdint>

#include "engine/render/camera_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_types.h"

namespace kx {

enum class DrawPass { World, Overlay };

/// What a drawable is asked with.
struct DrawContext {
  /// World pass: the camera being drawn (for culling); Overlay pass: a whole-screen view.
  const Camera2D& camera;
  /// The screen in pixels.
  RenderPoint screenSize;
  /// Which gathering this is: the same for every drawable asked in one frame's walk, new in
  /// each (never reused in the process), so a pass may work something out once per frame.
  std::uint64_t frameSerial = 0;
};

class Drawable {
 public:
  Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  virtual ~Drawable() = default;

  virtual DrawPass drawPass() const { return DrawPass::World; }
  /// Adds this frame's items to `list` (see the passes above). Called in the Render phase, after
  /// every update and tween of the frame; must not create or destroy objects.
  virtual void SubmitDraws(DrawList& list, const DrawContext& context) = 0;
};

}  // namespace kx
