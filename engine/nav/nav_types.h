#pragma once
// Plain value types of the path-finding layer. Units: world units.
// (The engine's own vector type converts to and from these at the component boundary.)

#include <cmath>

namespace kx {

struct NavVec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr NavVec2 operator+(NavVec2 a, NavVec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr NavVec2 operator-(NavVec2 a, NavVec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr NavVec2 operator*(NavVec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(NavVec2 a, NavVec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Distance(NavVec2 a, NavVec2 b) {
  return (a - b).Length();
}

/// An axis-aligned rectangle, `min` <= `max` on both axes.
struct NavBounds {
  NavVec2 min;
  NavVec2 max;

  bool Contains(NavVec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  NavBounds Expanded(float margin) const {
    return {{min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}};
  }
};

}  // namespace kx
