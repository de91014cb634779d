#pragma once
// DrawList: what one frame shows, submitted by the components and drawn by Renderer.
//
// Every item says where it lives (`space`): World items are in world units and go through the
// camera; Screen items are in screen pixels (origin bottom-left, y up), as the interface is.
// Items are drawn by sorting layer (its rank: lower first), then `sortingOrder`, then in the
// order they were added, so equal keys keep their submission order.
//
// How components drive it: the engine owns one DrawList per frame and clears it before the
// render step; each SpriteRenderer adds a SpriteDraw with its sprite path, transform, colour,
// flip and sorting; a UI Image adds a SpriteDraw in Screen space (with its fill when filled);
// a Text adds a TextDraw with its rectangle in pixels. The engine then calls Renderer::Render.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/render_types.h"

namespace kx {

enum class DrawSpace { World, Screen };
/// What a sprite whose image is missing is drawn as, in its colour.
enum class FlatShape { Rectangle, Circle };
/// How a filled image is cut. Origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom,
/// 1 = top; Radial90 (about a corner) 0 = bottom left, 1 = top left, 2 = top right, 3 = bottom
/// right; Radial180 (about an edge's middle) 0 = bottom, 1 = left, 2 = top, 3 = right;
/// Radial360 (about the centre) 0 = bottom, 1 = right, 2 = top, 3 = left. A radial fill sweeps
/// from the origin's side (clockwise: from its counter-clockwise end) over `fillAmount` of its
/// quarter, half or whole turn.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// Fields every item has.
struct DrawCommon {
  DrawSpace space = DrawSpace::World;
  int sortingLayer = 0;  // rank of the sorting layer (SortingLayers::Rank)
  int sortingOrder = 0;
  /// Drawing is cut to this rectangle (screen pixels, origin bottom-left) when set: the
  /// interface's RectMask2D.
  std::optional<RenderRect> clip;
};

/// An image (or its flat stand-in) on a rectangle.
struct SpriteDraw : DrawCommon {
  std::string image;      // path below images/ ("UI/logo", ".png" optional); "" = flat shape
  RenderPoint center;     // units of `space`
  RenderPoint size;       // full width and height, units of `space`
  float rotation = 0.0f;  // degrees, counter-clockwise, about the centre
  RenderColor color;      // tints the image; the flat shape's colour
  bool flipX = false;
  bool flipY = false;
  FlatShape fallback = FlatShape::Rectangle;
  // Hit flash (the flash material's "_FlashAmount"): 0 = none, 1 = the sprite's shape in white.
  float flashAmount = 0.0f;
  // Filled image (UI Image with a fill): only the part `fillAmount` in [0, 1] is drawn.
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills only
  float fillAmount = 1.0f;
};

/// A coloured rectangle.
struct RectDraw : DrawCommon {
  RenderPoint center;
  RenderPoint size;
  float rotation = 0.0f;
  RenderColor color;
};

/// A label: UTF-8 text with optional rich-text colour tags (<color=#RRGGBB>..</color>).
struct TextDraw : DrawCommon {
  std::string text;
  RenderPoint center;      // centre of the text's rectangle, units of `space`
  RenderPoint size;        // the rectangle; width <= 0 = no wrapping
  float fontSize = 32.0f;  // line size, units of `space` (pixels for Screen)
  RenderColor color;       // multiplies the colours of the tags
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;  // false: tags are shown as text
  bool wrap = true;      // breaks lines at spaces to fit the width
  // A text field's caret: a bar this wide (units of `space`) and one line high in `color`, right
  // after the last character (where the alignment starts a line when the text is empty); 0 = none.
  float caretWidth = 0.0f;
};

class DrawList final {
 public:
  using Item = std::variant<SpriteDraw, RectDraw, TextDraw>;

  DrawList() = default;
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  void Add(SpriteDraw item) { items_.emplace_back(std::move(item)); }
  void Add(RectDraw item) { items_.emplace_back(std::move(item)); }
  void Add(TextDraw item) { items_.emplace_back(std::move(item)); }
  void Clear() { items_.clear(); }
  std::size_t size() const { return items_.size(); }
  const std::vector<Item>& items() const { return items_; }

  /// Indices into items() in draw order (layer, order, then submission).
  std::vector<std::size_t> DrawOrder() const;

 private:
  std::vector<Item> items_;
};

}  // namespace kx
