/*
 * Turns an outline of corners into the convex, counter-clockwise polygons handed to the ShapeSink.
 * MakeShapes settles the winding first, since every later test relies on it, then emits a small
 * convex outline whole or cuts triangles off it. Cross supplies the turn test behind both the
 * convexity and the containment checks.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"

namespace kx {

namespace {

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1, twice the triangle's area.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool IsConvex(const std::vector<Vector2>& p, float sign) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) * sign < 0.0f) return false;
  return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so they block an ear too.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

void PolygonCollider2D::MakeShapes(ShapeSink& sink) const {
  std::vector<Vector2> p;
  p.reserve(points.size());
  for (const Vector2& v : points)
    if (p.empty() || Vector2::Distance(p.back(), v) > 1e-6f) p.push_back(v + offset);
  while (p.size() > 1 && Vector2::Distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
  if (p.size() < 3) return;
  float area2 = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()];
    area2 += a.x * b.y - a.y * b.x;
  }
  if (area2 < 0.0f) std::reverse(p.begin(), p.end());  // counter-clockwise from here on
  // Box2D polygons hold 8 vertices by default, so a convex outline of 9 corners is also cut into
  // triangles.
  if (p.size() <= 8 && IsConvex(p, 1.0f)) {
    sink.Polygon(p.data(), static_cast<int>(p.size()));
    return;
  }
  // Ear clipping: concave outlines become triangles.
  std::vector<Vector2> rest = p;
  int guard = static_cast<int>(rest.size()) * static_cast<int>(rest.size());
  while (rest.size() > 3 && guard-- > 0) {
    const std::size_t n = rest.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n; ++i) {
      const Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      // Zero is skipped as well: a straight corner would give a triangle without area.
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex corner
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (InTriangle(rest[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      const Vector2 tri[3] = {a, b, c};
      sink.Polygon(tri, 3);
      // Erasing shifts the indices, so the scan starts over on the shorter outline.
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what was clipped
  }
  if (rest.size() == 3) sink.Polygon(rest.data(), 3);
}

KX_COMPONENT(PolygonCollider2D, isTrigger, offset, friction, bounciness, points);

}  // namespace kx
