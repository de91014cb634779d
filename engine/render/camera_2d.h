#pragma once
// Camera2D: an orthographic view of the world for the renderer.
//
// The camera looks at `position`; `orthographicSize` is half the view's height in world units,
// the view's width follows the aspect of its pixel rectangle. Screen points are pixels with the
// origin at the bottom-left of the screen and y up, as touch positions are; `rect` places the
// camera's view on the screen as fractions of it (a mini-map in a corner, say).
//
// How components drive it: a Camera component copies its transform's x/y into `position`, its
// `orthographicSize` and the current screen size in every frame before the render, and answers
// WorldToScreenPoint / ScreenToWorldPoint with these same functions; following is the
// component's business (it moves the transform).

#include "engine/render/render_types.h"

namespace kx {

class Camera2D final {
 public:
  RenderPoint position;                     // world units, centre of the view
  float orthographicSize = 5.0f;            // world units, half the view height (> 0)
  int screenWidth = 1280;                   // pixels, the whole screen
  int screenHeight = 720;                   // pixels
  RenderRect rect{0.0f, 0.0f, 1.0f, 1.0f};  // the view on the screen, fractions of it
  RenderColor backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

  /// The view on the screen in pixels (lower-left corner, size).
  RenderRect PixelRect() const;
  /// Width over height of the view.
  float aspect() const;
  /// Pixels per world unit (the same on both axes).
  float PixelsPerUnit() const;
  /// The world rectangle the view shows.
  RenderRect ViewBounds() const;

  /// A world point to a screen point (pixels, origin bottom-left, y up).
  RenderPoint WorldToScreenPoint(RenderPoint world) const;
  /// A screen point to the world point under it; the inverse of WorldToScreenPoint.
  RenderPoint ScreenToWorldPoint(RenderPoint screen) const;
  /// True when the world rectangle (lower-left `min`, upper-right `max`) is at least partly in
  /// view.
  bool IsVisible(RenderPoint min, RenderPoint max) const;
};

}  // namespace kx
