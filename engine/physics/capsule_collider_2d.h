#pragma once
// A capsule: `size` is the full width and height; the rounded ends lie along `direction`.
// When the size along `direction` is not the larger one, it is a circle.

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/collider_2d.h"

namespace kx {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

/// Stored as "Vertical" / "Horizontal" or 0 / 1.
void from_json(const nlohmann::json& j, CapsuleDirection2D& d);
void to_json(nlohmann::json& j, const CapsuleDirection2D& d);

class CapsuleCollider2D final : public Collider2D {
 public:
  Vector2 size{0.5f, 1.0f};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

 protected:
  void MakeShapes(ShapeSink& sink) const override;
  bool ShapeFieldsChanged() const override {
    return size != builtSize_ || direction != builtDirection_;
  }
  void RememberShapeFields() override {
    builtSize_ = size;
    builtDirection_ = direction;
  }

 private:
  Vector2 builtSize_{-1.0f, -1.0f};
  CapsuleDirection2D builtDirection_ = CapsuleDirection2D::Vertical;
};

}  // namespace kx
