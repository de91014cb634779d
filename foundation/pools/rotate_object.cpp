/*
 * Turns by rotSpeed times the step's time: 90 over 0.02 seconds gives 1.8 degrees.
 */
#include "foundation/pools/rotate_object.h"

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

KX_COMPONENT(RotateObject, rotSpeed, isPause);

void RotateObject::FixedUpdate() {
  if (!isPause) transform()->Rotate(rotSpeed * kx::Time::deltaTime());
}
