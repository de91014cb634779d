#include "battle/rotate_with_fov_2d.h"

#include <cmath>
#include <numbers>

#include "engine/core/angles.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

KX_COMPONENT(RotateWithFOV2D, objForwardBase, objRotateTarget, angleSpeed, targetAngle);

namespace {

// Degrees of float creep below which a turn counts as arrived, so that a turn of whole steps
// ends on its goal instead of one step later.
constexpr float kArrivedDegrees = 1e-3f;

}  // namespace

void RotateWithFOV2D::Awake() {
  fovRadar = GetComponent<RadarWithFOV2D>();
}

void RotateWithFOV2D::OnEnable() {
  if (!fovRadar) fovRadar = GetComponent<RadarWithFOV2D>();
}

void RotateWithFOV2D::FixedUpdate() {
  if (!objRotateTarget) {
    lookTarget = false;
    return;
  }
  if (GetTarget() != nullptr)
    RotateToTarget();
  else
    RotateToOrigin();
}

kx::GameObject* RotateWithFOV2D::GetTarget() const {
  return fovRadar ? fovRadar->objTarget.Get() : nullptr;
}

void RotateWithFOV2D::SetNearEnemy(bool set) {
  if (fovRadar) fovRadar->isNearEnemy = set;
}

void RotateWithFOV2D::RotateToTarget() {
  kx::GameObject* target = GetTarget();
  if (!objRotateTarget || target == nullptr) return;
  const kx::Vector2 d = target->transform()->position() - transform()->position();
  kx::Transform* turning = objRotateTarget->transform();
  // The rotation that turns the up axis onto d; a target on the turret keeps the facing.
  const float goal = d.sqrMagnitude() > 0.0f
                         ? static_cast<float>(std::atan2(-d.x, d.y) * 180.0 / std::numbers::pi)
                         : turning->rotation();
  lookTarget = TurnToward(goal) <= targetAngle;
}

void RotateWithFOV2D::RotateToOrigin() {
  if (objRotateTarget && objForwardBase) TurnToward(objForwardBase->transform()->rotation());
  lookTarget = false;
}

float RotateWithFOV2D::TurnToward(float goal) {
  kx::Transform* turning = objRotateTarget->transform();
  const float current = turning->rotation();
  const float left = kx::DeltaAngle(current, goal);
  const float step = angleSpeed * kx::Time::deltaTime();
  if (std::fabs(left) <= step + kArrivedDegrees) {
    turning->SetRotation(current + left);
    return 0.0f;
  }
  const float turned = current + std::copysign(step, left);
  turning->SetRotation(turned);
  return std::fabs(kx::DeltaAngle(turned, goal));
}
