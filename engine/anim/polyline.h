#pragma once
// The look shared by LineRenderer and TrailRenderer: widths and colours from the line's start to
// its end, and its sorting. Drawn as one rotated quad per segment, each taking the width and
// colour of its middle by length along the line.

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/render/draw_list.h"

namespace kx {

class PolylineLook {
 public:
  /// World units across, at the start and at the end of the line.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  /// Both widths at once.
  void SetWidth(float width) { startWidth = endWidth = width; }

 protected:
  /// Adds the segments of `points` (world units, start first) to `list`; a segment of no length
  /// adds nothing.
  void SubmitPolyline(DrawList& list, const std::vector<Vector2>& points) const;
};

}  // namespace kx
