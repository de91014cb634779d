#pragma once
// A circle; the radius grows with the larger of the object's x and y scale.

#include "engine/physics/collider_2d.h"

namespace kx {

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void MakeShapes(ShapeSink& sink) const override;
  bool ShapeFieldsChanged() const override { return radius != builtRadius_; }
  void RememberShapeFields() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = -1.0f;
};

}  // namespace kx
