/*
 * Keeps an editable list of points and turns it into a flat line when drawn. SubmitDraws fetches
 * the points through WorldPositions, drops their z and passes them to the inherited
 * SubmitPolyline, which builds the quads.
 */
#include "engine/anim/line_renderer.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"

namespace kx {

KX_COMPONENT(LineRenderer, positions, useWorldSpace, startWidth, endWidth, startColor, endColor,
             sortingLayerName, sortingOrder);

void LineRenderer::SetPositionCount(int count) {
  // The clamp comes before the cast, since -1 cast straight to size_t would wrap to a huge size.
  positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::Log("LineRenderer \"" + name() + "\": no point " + std::to_string(index) + " of " +
               std::to_string(positionCount()));
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> points) {
  positions = std::move(points);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  for (const Vector3& p : positions) out.push_back(transform()->TransformPoint(p));
  return out;
}

void LineRenderer::SubmitDraws(DrawList& list, const DrawContext& /*context*/) {
  std::vector<Vector2> points;
  // Points that differ in z alone coincide once flattened, so the initial pair (0,0,0) and (0,0,1)
  // in world space draws nothing.
  for (const Vector3& p : WorldPositions()) points.emplace_back(p.x, p.y);
  SubmitPolyline(list, points);
}

}  // namespace kx
