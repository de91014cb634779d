#pragma once
// UiRenderPass: how the interface's graphics draw themselves in the render system's overlay pass.
//
// Every Graphic is an overlay Drawable (engine/render/drawable.h), so the render system's one
// walk of the scenes asks each active, enabled graphic for its items. A graphic draws only when
// UiGraphics lists it (a screen-space canvas above it, that canvas active and enabled): its
// place in UiGraphics::InDrawOrder() becomes its sortingOrder on sorting layer 0, so the
// interface stacks exactly as the event system hit-tests it and over every camera's world. The
// draw order is the one list UiGraphics shares with the event system, built again only when
// something it depends on changed.
//
// What is drawn:
//  - Image: its sprite (a flat rectangle in its colour without one, or when the file is
//    missing) on its rectangle, turned and flipped with its transform; a Filled image only its
//    fill (Horizontal, Vertical, Radial90, Radial180, Radial360 with origin and direction).
//    Sliced and Tiled images are drawn stretched; preserveAspect and materials are not read.
//  - Text: its text in its rectangle with its alignment, colour and rich-text colour tags
//    (when supportRichText), wrapped at spaces, at fontSize x the rectangle's scale on the
//    screen (the canvas's scale factor, times any scaling of the widget). The label of a focused
//    InputField also gets the field's caret while it is lit (InputField::caretVisible), drawn
//    even when the text is empty.
// Both use colour x effectiveAlpha() (the CanvasGroups above multiply in) and are left out when
// that is 0; a control held down (Selectable::isPressed on the graphic's object) is tinted
// darker; RectMask2Ds above clip the drawing to the intersection of their rectangles.
// World-space canvases are not drawn.

#include "engine/render/draw_list.h"
#include "engine/render/drawable.h"

namespace kx {

class Graphic;

class UiRenderPass final {
 public:
  /// The colour factor of a pressed control (a light grey, as pressed buttons usually look).
  static constexpr float kPressedTint = 0.78f;

  /// Adds `graphic`'s items for this frame to `list` (Graphic::SubmitDraws calls it).
  static void Submit(const Graphic& graphic, DrawList& list, const DrawContext& context);
};

}  // namespace kx
