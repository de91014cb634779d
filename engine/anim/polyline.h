#pragma once
// Draw items for a line through world points: one rotated quad per segment, its width and
// colour blended from the line's start to its end by length along the line. Shared by
// LineRenderer and TrailRenderer.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/render/draw_list.h"

namespace kx {

struct PolylineStyle {
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  int sortingLayer = 0;  // rank (SortingLayers::Rank)
  int sortingOrder = 0;
};

/// Adds the segments of `points` (world units) to `list`; segments of no length add nothing.
void SubmitPolyline(DrawList& list, const std::vector<Vector2>& points, const PolylineStyle& style);

}  // namespace kx
