#pragma once
// A simple polygon (either winding, convex or not) given by its corners in local units,
// shifted by `offset`. Concave outlines are split into triangles; fewer than 3 usable corners
// give no shape.

#include <vector>

#include "engine/physics/collider_2d.h"

namespace kx {

class PolygonCollider2D final : public Collider2D {
 public:
  std::vector<Vector2> points;

 protected:
  void MakeShapes(ShapeSink& sink) const override;
  bool ShapeFieldsChanged() const override { return points != builtPoints_; }
  void RememberShapeFields() override { builtPoints_ = points; }

 private:
  std::vector<Vector2> builtPoints_;
};

}  // namespace kx
