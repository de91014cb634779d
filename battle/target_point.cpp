/*
 * Draws a two-point line whose start can be moved while its end stays put.
 */
#include "battle/target_point.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(TargetPoint, lineRenderer);

void TargetPoint::Awake() {
  Line();
}

// Finds the renderer on demand, so it works before Awake, and ensures points 0 and 1 exist; null
// without a renderer.
kx::LineRenderer* TargetPoint::Line() {
  if (!lineRenderer) lineRenderer = GetComponent<kx::LineRenderer>();
  kx::LineRenderer* line = lineRenderer.Get();
  if (line != nullptr && line->positionCount() < 2) line->SetPositionCount(2);
  return line;
}

void TargetPoint::SetLineRenderer(kx::Vector2 sp, kx::Vector2 ep) {
  kx::LineRenderer* line = Line();
  if (line == nullptr) return;
  line->SetPosition(0, sp);
  line->SetPosition(1, ep);
}

void TargetPoint::UpdateLineRenderer(kx::Vector2 cp) {
  if (kx::LineRenderer* line = Line()) line->SetPosition(0, cp);
}
