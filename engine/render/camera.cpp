/*
 * Keeps one shared list of enabled cameras, sorts a copy of it on request into drawing order, and
 * turns a camera's transform and fields into a Camera2D. Point conversions and visibility tests
 * build a fresh view on each call, so they use the position and screen size of that moment.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace kx {

KX_COMPONENT(Camera, orthographicSize, depth, rect, backgroundColor, cullingMask, followTarget,
             followSpeed);

namespace {

std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

std::uint64_t g_enableCounter = 0;

}  // namespace

void Camera::OnEnable() {
  // Re-enabling a camera gives it a new, higher number, so it moves behind others of equal depth.
  enableOrder_ = ++g_enableCounter;
  Enabled().emplace_back(this);
}

void Camera::OnDisable() {
  // Entries whose reference no longer resolves are swept out here too.
  std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return c.Get() == this || !c.Get(); });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const Ref<Camera>& c : Enabled())
    if (Camera* camera = c.Get(); camera != nullptr && camera->isActiveAndEnabled())
      out.push_back(camera);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->enableOrder_ < b->enableOrder_;
  });
  return out;
}

Camera* Camera::main() {
  const std::vector<Camera*> cameras = allCameras();
  // The list is already sorted by depth, so the first tagged camera found is the lowest one.
  for (Camera* camera : cameras)
    if (camera->CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::SetFollowTarget(Transform* target) {
  followTarget = target;
  if (target == nullptr) return;
  const Vector3 own = transform()->position();
  const Vector3 to = target->position();
  transform()->SetPosition({to.x, to.y, own.z});
}

void Camera::LateUpdate() {
  Transform* target = followTarget.Get();
  if (target == nullptr) return;
  const Vector3 own = transform()->position();
  const Vector3 to = target->position();
  // With followSpeed 0.25, a camera at x 0 and a target at x 8, the camera moves to 2, then 3.5.
  transform()->SetPosition(Vector3::Lerp(own, {to.x, to.y, own.z}, followSpeed));
}

Camera2D Camera::view() const {
  Camera2D v;
  const Vector3 p = transform()->position();
  v.position = {p.x, p.y};
  v.orthographicSize = orthographicSize > 0.0f ? orthographicSize : 0.01f;
  const RenderPoint screen = RenderSystem::ScreenSize();
  v.screenWidth = static_cast<int>(screen.x);
  v.screenHeight = static_cast<int>(screen.y);
  v.rect = rect;
  v.backgroundColor = backgroundColor;
  return v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const RenderPoint s = view().WorldToScreenPoint({world.x, world.y});
  // Depth is relative to the camera: world z 0 seen from z -10 gives 10, and ScreenToWorldPoint
  // adds the camera's z back.
  return {s.x, s.y, world.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const RenderPoint w = view().ScreenToWorldPoint({screen.x, screen.y});
  return {w.x, w.y, transform()->position().z + screen.z};
}

bool Camera::IsVisible(Vector2 min, Vector2 max) const {
  return view().IsVisible({min.x, min.y}, {max.x, max.y});
}

}  // namespace kx
