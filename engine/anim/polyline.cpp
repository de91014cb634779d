/*
 * Turns a line into rotated quads in two passes: the first sums the total length, the second
 * places each segment and blends width and colour by its position along that total.
 */
#include "engine/anim/polyline.h"

#include <cmath>
#include <numbers>

#include "engine/render/sorting_layers.h"

namespace kx {

void PolylineLook::SubmitPolyline(DrawList& list, const std::vector<Vector2>& points) const {
  if (points.size() < 2) return;
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i)
    total += Vector2::Distance(points[i - 1], points[i]);
  // Written as a negation so that a NaN total also returns before the division.
  if (!(total > 0.0f)) return;
  const int layer = SortingLayers::Rank(sortingLayerName);
  float along = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1];
    const Vector2 b = points[i];
    const float length = Vector2::Distance(a, b);
    if (!(length > 0.0f)) continue;
    // Segments of length 1 and 3 get t = 0.5 / 4 = 0.125 and 2.5 / 4 = 0.625.
    const float t = (along + length * 0.5f) / total;
    along += length;
    RectDraw r;
    r.center = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    r.size = {length, startWidth + (endWidth - startWidth) * t};
    r.rotation = static_cast<float>(std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi);
    const Color c = Color::Lerp(startColor, endColor, t);
    r.color = {c.r, c.g, c.b, c.a};
    r.sortingLayer = layer;
    r.sortingOrder = sortingOrder;
    list.Add(r);
  }
}

}  // namespace kx
