#include "engine/anim/trail_renderer.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/engine_system.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace kx {

KX_COMPONENT(TrailRenderer, time, minVertexDistance, emitting, startWidth, endWidth, startColor,
             endColor, sortingLayerName, sortingOrder);

/// Samples every live trail once per frame, after the tweens (priority 0) have moved things.
class TrailSystem final : public EngineSystem {
 public:
  int priority() const override { return 100; }
  void LateFrame() override {
    const double now = Time::timeAsDouble();
    for (TrailRenderer* trail : Live()) trail->Sample(now);  // sampling changes no object
  }

  static std::vector<TrailRenderer*>& Live() {
    static std::vector<TrailRenderer*> live;
    return live;
  }
};

KX_ENGINE_SYSTEM(TrailSystem)

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::OnEnable() {
  std::vector<TrailRenderer*>& live = TrailSystem::Live();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void TrailRenderer::OnDisable() {
  std::erase(TrailSystem::Live(), this);
}

TrailRenderer::~TrailRenderer() {
  std::erase(TrailSystem::Live(), this);
}

void TrailRenderer::Sample(double now) {
  // A point lives exactly `time`: it goes on the frame its age reaches it.
  std::erase_if(points_,
                [&](const Point& p) { return now - p.born >= time - Time::kDeadlineSlack; });
  if (!emitting) return;
  const Vector3 here = transform()->position();
  if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::SubmitDraws(DrawList& list, const DrawContext& /*context*/) {
  if (points_.empty()) return;
  std::vector<Vector2> line;
  line.reserve(points_.size() + 1);
  // From the object back to the oldest point; the head follows the object between samples.
  if (emitting) {
    const Vector3 here = transform()->position();
    line.emplace_back(here.x, here.y);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it)
    line.emplace_back(it->position.x, it->position.y);
  SubmitPolyline(list, line);
}

}  // namespace kx
