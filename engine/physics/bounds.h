/*
 * Stores a box as centre and full size and derives its corners on demand. FromMinMax turns two
 * corners back into that form, which is how Encapsulate works: take the corners, widen them,
 * rebuild. Contains and Intersects use closed comparisons, so a point on an edge is inside and
 * boxes that merely share an edge intersect.
 */
#pragma once
// An axis-aligned box in world units (a collider's bounds, the region of a graph update).

#include "engine/core/vector2.h"

namespace kx {

struct Bounds {
  Vector2 center;
  Vector2 size;

  constexpr Bounds() = default;
  constexpr Bounds(Vector2 center_, Vector2 size_) : center(center_), size(size_) {}
  // Expects lo <= hi on both axes; swapped corners give a negative size, for which Contains is
  // false everywhere. Corners (1, 2) and (5, 4) give centre (3, 3) and size (4, 2).
  static constexpr Bounds FromMinMax(Vector2 lo, Vector2 hi) {
    return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {hi.x - lo.x, hi.y - lo.y}};
  }

  constexpr Vector2 extents() const { return size * 0.5f; }
  constexpr Vector2 min() const { return center - extents(); }
  constexpr Vector2 max() const { return center + extents(); }
  constexpr bool Contains(Vector2 p) const {
    const Vector2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
  constexpr bool Intersects(const Bounds& o) const {
    const Vector2 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && olo.x <= hi.x && lo.y <= ohi.y && olo.y <= hi.y;
  }
  /// Grows the box to hold `p`.
  constexpr void Encapsulate(Vector2 p) {
    // A zero-size box still counts as a point: one at the origin grown by (4, 2) becomes centre
    // (2, 1), size (4, 2).
    Vector2 lo = min(), hi = max();
    lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y};
    hi = {p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y};
    *this = FromMinMax(lo, hi);
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace kx
