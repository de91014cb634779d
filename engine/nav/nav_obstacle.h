#pragma once
// An obstacle outline for marking grid nodes blocked: a circle, an oriented box or a polygon,
// in world units (the physics layer hands its obstacle colliders over in this form).

#include <vector>

#include "engine/nav/nav_types.h"

namespace kx {

class NavObstacle final {
 public:
  static NavObstacle Circle(NavVec2 centre, float radius);
  /// `size` is the full width and height; `angleDegrees` turns the box counter-clockwise.
  static NavObstacle Box(NavVec2 centre, NavVec2 size, float angleDegrees = 0.0f);
  /// A simple polygon (either winding), corners in world units; fewer than 3 corners block nothing.
  static NavObstacle Polygon(std::vector<NavVec2> corners);

  /// Distance from `p` to the shape, 0 when `p` lies inside it.
  float DistanceTo(NavVec2 p) const;
  /// The shape's bounding rectangle.
  NavBounds Bounds() const;

 private:
  enum class Kind { Circle, Box, Polygon };
  NavObstacle(Kind kind) : kind_(kind) {}

  Kind kind_;
  NavVec2 centre_;
  NavVec2 halfSize_;         // box
  float radius_ = 0;         // circle
  float cos_ = 1, sin_ = 0;  // box turn
  std::vector<NavVec2> corners_;
};

}  // namespace kx
