/*
 * Measures how far a point is from a circle, a turned box or a polygon, and gives each shape's
 * bounding rectangle. The factory functions store only the fields their kind needs, and both
 * queries switch on that kind. Distances are zero inside a shape, so a caller can compare them
 * directly with a clearance radius.
 */
#include "engine/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace kx {

NavObstacle NavObstacle::Circle(NavVec2 centre, float radius) {
  NavObstacle o(Kind::Circle);
  o.centre_ = centre;
  o.radius_ = std::max(0.0f, radius);
  return o;
}

NavObstacle NavObstacle::Box(NavVec2 centre, NavVec2 size, float angleDegrees) {
  NavObstacle o(Kind::Box);
  o.centre_ = centre;
  // A negative size would give negative half extents and break the distance formula, so the sign
  // is dropped.
  o.halfSize_ = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  const float radians = angleDegrees * std::numbers::pi_v<float> / 180.0f;
  o.cos_ = std::cos(radians);
  o.sin_ = std::sin(radians);
  return o;
}

NavObstacle NavObstacle::Polygon(std::vector<NavVec2> corners) {
  NavObstacle o(Kind::Polygon);
  o.corners_ = std::move(corners);
  return o;
}

namespace {

float SegmentDistance(NavVec2 p, NavVec2 a, NavVec2 b) {
  const NavVec2 ab = b - a;
  const NavVec2 ap = p - a;
  const float lengthSq = ab.x * ab.x + ab.y * ab.y;
  // Projects p onto the line and clamps to the segment's ends. For a (0,0), b (4,0) and p (7,4), t
  // is 28/16 = 1.75, clamped to 1, so the distance is 5, measured from b. A zero-length segment
  // uses t = 0 to avoid dividing by zero.
  float t = lengthSq > 0 ? (ap.x * ab.x + ap.y * ab.y) / lengthSq : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return Distance(p, a + ab * t);
}

}  // namespace

float NavObstacle::DistanceTo(NavVec2 p) const {
  switch (kind_) {
    case Kind::Circle:
      return std::max(0.0f, Distance(p, centre_) - radius_);
    case Kind::Box: {
      const NavVec2 d = p - centre_;
      const float lx = d.x * cos_ + d.y * sin_;  // into the box's own axes
      const float ly = -d.x * sin_ + d.y * cos_;
      // Per-axis overshoot past the box face, zero within it. Half extents (2,1) and local point
      // (5,5) give 3 and 4, so the distance is 5.
      const float qx = std::max(0.0f, std::fabs(lx) - halfSize_.x);
      const float qy = std::max(0.0f, std::fabs(ly) - halfSize_.y);
      return std::sqrt(qx * qx + qy * qy);
    }
    case Kind::Polygon: {
      const std::size_t n = corners_.size();
      if (n < 3) return std::numeric_limits<float>::infinity();
      bool inside = false;
      float best = std::numeric_limits<float>::infinity();
      // j trails i and starts at the last corner, so the closing edge is included.
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const NavVec2 a = corners_[i];
        const NavVec2 b = corners_[j];
        // Even-odd test: each edge crossed to the right of p flips the state. The strict
        // comparison on both ends counts a shared corner once and skips horizontal edges, which
        // would otherwise divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
          inside = !inside;
        }
        best = std::min(best, SegmentDistance(p, a, b));
      }
      return inside ? 0.0f : best;
    }
  }
  return std::numeric_limits<float>::infinity();
}

NavBounds NavObstacle::Bounds() const {
  switch (kind_) {
    case Kind::Circle:
      return {{centre_.x - radius_, centre_.y - radius_},
              {centre_.x + radius_, centre_.y + radius_}};
    case Kind::Box: {
      // Projects both half extents onto the world axes. A box of half size (2,1) turned by 90
      // degrees gets about (1,2).
      const float ex = std::fabs(cos_) * halfSize_.x + std::fabs(sin_) * halfSize_.y;
      const float ey = std::fabs(sin_) * halfSize_.x + std::fabs(cos_) * halfSize_.y;
      return {{centre_.x - ex, centre_.y - ey}, {centre_.x + ex, centre_.y + ey}};
    }
    case Kind::Polygon: {
      if (corners_.empty()) return {};
      NavBounds b{corners_[0], corners_[0]};
      for (NavVec2 c : corners_) {
        b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y)};
        b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y)};
      }
      return b;
    }
  }
  return {};
}

}  // namespace kx
