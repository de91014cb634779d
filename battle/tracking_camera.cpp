/*
 * Eases a camera toward its target each frame while isReady holds.
 */
#include "battle/tracking_camera.h"

#include "engine/core/transform.h"
#include "engine/core/vector3.h"

void TrackingCamera::SetTrackingTarget(kx::GameObject* target) {
  objTarget = target;
  if (target == nullptr) return;
  const kx::Vector3 at = target->transform()->position();
  kx::Transform* own = transform();
  own->SetPosition({at.x, at.y, own->position().z});
}

void TrackingCamera::SetTrackingSpeed(float speed) {
  // One earlier speed is kept, so after two calls UndoSpeed restores the first call's.
  prevTrackingSpeed = trackingSpeed;
  trackingSpeed = speed;
}

void TrackingCamera::Init() {
  isReady = false;
  prevTrackingSpeed = trackingSpeed;
}

void TrackingCamera::LateUpdate() {
  const kx::GameObject* target = objTarget.Get();
  if (!isReady || target == nullptr) return;
  kx::Transform* own = transform();
  const kx::Vector3 from = own->position();
  const kx::Vector3 at = target->transform()->position();
  // At 0.125 a gap of 8 becomes 7, then 6.125, closing ever more slowly.
  own->SetPosition(kx::Vector3::Lerp(from, {at.x, at.y, from.z}, trackingSpeed));
}
