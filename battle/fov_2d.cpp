#include "battle/fov_2d.h"

#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

KX_COMPONENT(FOV2D, viewRadius, viewAngle, targetMask, obstacleMask, circleColor);

namespace {

// Seconds between two polls: the sensor looks five times a second, not every step.
constexpr float kPollSeconds = 0.2f;

// Unsigned angle in degrees between two directions. atan2 of the cross and dot products is exact
// where the cone's edge needs it (a direction on the edge is not inside), and gives 0 for a zero
// direction, as for a target standing on the sensor.
double AngleBetween(kx::Vector2 a, kx::Vector2 b) {
  const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
  return std::atan2(std::fabs(cross), dot) * 180.0 / std::numbers::pi;
}

}  // namespace

void FOV2D::OnEnable() {
  // One polling routine per enable, even when only the component was switched off and on.
  StopRoutine(polling_);
  polling_ = StartRoutine(FindTargetsWithDelay(kPollSeconds));
}

void FOV2D::OnDisable() {
  StopRoutine(polling_);
  polling_ = {};
}

kx::Routine FOV2D::FindTargetsWithDelay(float delay) {
  while (true) {
    co_await kx::WaitSeconds{delay};
    FindVisibleTargets();
  }
}

void FOV2D::FindVisibleTargets() {
  visibleTargets.clear();
  const kx::Vector2 own = transform()->position();
  const kx::Vector2 up = transform()->up();
  for (kx::Collider2D* target : kx::Physics2D::OverlapCircleAll(own, viewRadius, targetMask)) {
    const kx::Vector2 at = target->transform()->position();
    const kx::Vector2 dir = (at - own).normalized();  // zero, not NaN, on the sensor itself
    if (!(AngleBetween(up, dir) < viewAngle / 2.0f)) continue;
    const float distance = kx::Vector2::Distance(own, at);
    if (kx::Physics2D::Raycast(own, dir, distance, obstacleMask)) continue;
    visibleTargets.emplace_back(target->transform());
  }
  isTargetInside = !visibleTargets.empty();
}

kx::Vector3 FOV2D::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees -= transform()->rotation();
  const float a = angleInDegrees * std::numbers::pi_v<float> / 180.0f;
  return {std::sin(a), 0.0f, std::cos(a)};
}
