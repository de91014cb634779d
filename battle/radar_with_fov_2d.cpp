/*
 * Refreshes objTarget each physics step from the targets its sensor lists. The nearest and the
 * furthest search share Pick, which differs between them only in the direction of one comparison.
 */
#include "battle/radar_with_fov_2d.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

KX_COMPONENT(RadarWithFOV2D, isNearEnemy);

void RadarWithFOV2D::Awake() {
  fov2d = GetComponent<FOV2D>();
}

void RadarWithFOV2D::OnEnable() {
  if (!fov2d) fov2d = GetComponent<FOV2D>();
}

void RadarWithFOV2D::FixedUpdate() {
  if (!fov2d || !fov2d->isTargetInside) {
    // Emptied at once, so that a target which has left the sensor is not reported any longer.
    objTarget = nullptr;
    return;
  }
  objTarget = isNearEnemy ? GetNearestTarget() : GetFurthermostTarget();
}

kx::GameObject* RadarWithFOV2D::GetNearestTarget() const {
  return Pick(true);
}

kx::GameObject* RadarWithFOV2D::GetFurthermostTarget() const {
  return Pick(false);
}

kx::GameObject* RadarWithFOV2D::Pick(bool nearest) const {
  if (!fov2d || fov2d->visibleTargets.empty()) return nullptr;
  const std::vector<kx::Ref<kx::Transform>>& targets = fov2d->visibleTargets;
  kx::Transform* best = targets.front().Get();
  if (best == nullptr) return nullptr;
  const kx::Vector2 own = transform()->position();
  float bestDistance = kx::Vector2::Distance(own, best->position());
  for (const kx::Ref<kx::Transform>& ref : targets) {
    kx::Transform* target = ref.Get();
    if (target == nullptr) continue;
    const float distance = kx::Vector2::Distance(own, target->position());
    // Strict comparisons keep the earlier of two equals: with distances 5, 3 and 3 the nearest is
    // the second entry.
    if (nearest ? distance < bestDistance : distance > bestDistance) {
      best = target;
      bestDistance = distance;
    }
  }
  return best->gameObject();
}
