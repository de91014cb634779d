/*
 * Passes the circle's offset and radius on unscaled and lists its fields for the component
 * registry.
 */
#include "engine/physics/circle_collider_2d.h"

#include "engine/core/component_registry.h"

namespace kx {

void CircleCollider2D::MakeShapes(ShapeSink& sink) const {
  sink.Circle(offset, radius);
}

KX_COMPONENT(CircleCollider2D, isTrigger, offset, friction, bounciness, radius);

}  // namespace kx
