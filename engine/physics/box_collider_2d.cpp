/*
 * Describes the box to the physics world as one four-corner polygon and lists its fields for the
 * component registry.
 */
#include "engine/physics/box_collider_2d.h"

#include "engine/core/component_registry.h"

namespace kx {

void BoxCollider2D::MakeShapes(ShapeSink& sink) const {
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  // Counter-clockwise from the lower left for positive sizes.
  const Vector2 corners[4] = {offset + Vector2{-hx, -hy}, offset + Vector2{hx, -hy},
                              offset + Vector2{hx, hy}, offset + Vector2{-hx, hy}};
  sink.Polygon(corners, 4);
}

KX_COMPONENT(BoxCollider2D, isTrigger, offset, friction, bounciness, size);

}  // namespace kx
