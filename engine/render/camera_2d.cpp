/*
 * Converts between world units and screen pixels. The conversions share the pixel rectangle's
 * centre and one scale taken from its height, which is what makes them inverses, up to rounding.
 */
#include "engine/render/camera_2d.h"

#include <algorithm>

namespace kx {

namespace {

// Guards the divisions below against a zero or negative size set by mistake.
constexpr float kMinOrthographicSize = 1e-4f;  // world units

}  // namespace

RenderRect Camera2D::PixelRect() const {
  // Width and height are held to at least one pixel, so neither aspect() nor a division by
  // PixelsPerUnit() meets a zero.
  return {rect.x * static_cast<float>(screenWidth), rect.y * static_cast<float>(screenHeight),
          std::max(1.0f, rect.width * static_cast<float>(screenWidth)),
          std::max(1.0f, rect.height * static_cast<float>(screenHeight))};
}

float Camera2D::aspect() const {
  const RenderRect r = PixelRect();
  return r.width / r.height;
}

float Camera2D::PixelsPerUnit() const {
  // A view 720 pixels high with size 5 shows 10 units, giving 72 pixels per unit.
  return PixelRect().height / (2.0f * std::max(orthographicSize, kMinOrthographicSize));
}

RenderRect Camera2D::ViewBounds() const {
  const float halfHeight = std::max(orthographicSize, kMinOrthographicSize);
  const float halfWidth = halfHeight * aspect();
  return {position.x - halfWidth, position.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

RenderPoint Camera2D::WorldToScreenPoint(RenderPoint world) const {
  const RenderRect r = PixelRect();
  const float ppu = PixelsPerUnit();
  // On a full 1280 x 720 screen at that scale, a point one unit right of the camera lands at x 640
  // + 72 = 712.
  return {r.x + r.width * 0.5f + (world.x - position.x) * ppu,
          r.y + r.height * 0.5f + (world.y - position.y) * ppu};
}

RenderPoint Camera2D::ScreenToWorldPoint(RenderPoint screen) const {
  const RenderRect r = PixelRect();
  const float ppu = PixelsPerUnit();
  return {position.x + (screen.x - r.x - r.width * 0.5f) / ppu,
          position.y + (screen.y - r.y - r.height * 0.5f) / ppu};
}

bool Camera2D::IsVisible(RenderPoint min, RenderPoint max) const {
  const RenderRect v = ViewBounds();
  // The comparisons are inclusive, so a rectangle that only touches the view's edge counts as
  // visible.
  return max.x >= v.x && min.x <= v.x + v.width && max.y >= v.y && min.y <= v.y + v.height;
}

}  // namespace kx
