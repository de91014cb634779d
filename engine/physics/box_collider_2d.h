#pragma once
// An oriented box of `size` (full width and height, local units) around `offset`.

#include "engine/physics/collider_2d.h"

namespace kx {

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1.0f, 1.0f};

 protected:
  void MakeShapes(ShapeSink& sink) const override;
  bool ShapeFieldsChanged() const override { return size != builtSize_; }
  void RememberShapeFields() override { builtSize_ = size; }

 private:
  Vector2 builtSize_{-1.0f, -1.0f};
};

}  // namespace kx
