/*
 * Turns the capsule's fields into circles and a polygon in local space, and converts its direction
 * to and from JSON. Reading takes a name or a number, while writing gives the name.
 */
#include "engine/physics/capsule_collider_2d.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"

namespace kx {

void from_json(const nlohmann::json& j, CapsuleDirection2D& d) {
  // The range test precedes the cast, so a stored 2 falls through to the throw instead of becoming
  // an enum value without a name.
  if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) {
    d = static_cast<CapsuleDirection2D>(j.get<int>());
    return;
  }
  if (j.is_string() && j.get<std::string>() == "Vertical") {
    d = CapsuleDirection2D::Vertical;
    return;
  }
  if (j.is_string() && j.get<std::string>() == "Horizontal") {
    d = CapsuleDirection2D::Horizontal;
    return;
  }
  throw nlohmann::json::type_error::create(302, "expected \"Vertical\" or \"Horizontal\"", &j);
}

void to_json(nlohmann::json& j, const CapsuleDirection2D& d) {
  j = d == CapsuleDirection2D::Vertical ? "Vertical" : "Horizontal";
}

void CapsuleCollider2D::MakeShapes(ShapeSink& sink) const {
  // A box between two end circles (Box2D has no capsule shape).
  const bool vertical = direction == CapsuleDirection2D::Vertical;
  const float along = vertical ? size.y : size.x;
  const float across = vertical ? size.x : size.y;
  const float r = across * 0.5f;
  // A vertical 0.5 by 1 capsule has r = 0.25 and half = 0.25, so its end circles sit 0.25 above
  // and below the offset; a vertical 2 by 1 one clamps to 0 and takes the single-circle branch.
  const float half = std::max(0.0f, along * 0.5f - r);
  if (half <= 0.0f) {
    sink.Circle(offset, std::min(size.x, size.y) * 0.5f);
    return;
  }
  const Vector2 axis = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
  const Vector2 side = vertical ? Vector2{1.0f, 0.0f} : Vector2{0.0f, 1.0f};
  sink.Circle(offset + axis * half, r);
  sink.Circle(offset - axis * half, r);
  // Spans only the stretch between the circle centres, at the circles' full width, so the long
  // sides run smoothly into the round ends.
  const Vector2 corners[4] = {offset - axis * half - side * r, offset - axis * half + side * r,
                              offset + axis * half + side * r, offset + axis * half - side * r};
  sink.Polygon(corners, 4);
}

KX_COMPONENT(CapsuleCollider2D, isTrigger, offset, friction, bounciness, size, direction);

}  // namespace kx
