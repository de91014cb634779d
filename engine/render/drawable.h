#pragma once
// Drawable: what a component implements to be drawn. Every Drawable joins the render system's
// list when it is made and leaves it when destroyed (this base class does it, so a new kind of
// drawable only derives from it). Each frame the render system asks the active and enabled ones of
// the loaded scenes (then the kept scene) for their items, in hierarchy order: the list is kept
// in that order and sorted again only when drawables come or go, the hierarchy changes or the
// scenes do, so a frame does not walk the scenes to find them.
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

#include <cstddef>
#include <cstdint>
#include <vector>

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

class Component;

class Drawable {
 public:
  Drawable();
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  virtual ~Drawable();

  virtual DrawPass drawPass() const { return DrawPass::World; }
  /// Adds this frame's items to `list` (see the passes above). Called in the Render phase, after
  /// every update and tween of the frame; must not create or destroy objects.
  virtual void SubmitDraws(DrawList& list, const DrawContext& context) = 0;

  /// Every Drawable alive, in no order.
  static const std::vector<Drawable*>& all();
  /// Changes whenever a Drawable is made or destroyed.
  static std::uint64_t membersVersion();
  /// The component this drawable is (null when it is not one).
  Component* component();

 private:
  std::size_t slot_ = 0;  // place in all()
  Component* component_ = nullptr;
  bool componentKnown_ = false;
};

}  // namespace kx
