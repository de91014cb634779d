#pragma once
// A line through two or more points, drawn in the world pass as one quad per segment: the laser
// beam, the sniper's aiming line, a shell's aiming line. Headless it is plain data: the points,
// the switch and the sorting are read and written the same, and nothing is drawn unless a frame
// is (see RenderSystem).
//
// Points are world positions while `useWorldSpace` is on (the default), else local to the
// object (its position, rotation and scale applied). The width runs from `startWidth` at point 0
// to `endWidth` at the last point, the colour from `startColor` to `endColor`, both by length
// along the line. A segment whose ends coincide draws nothing, so a line with every point in one
// place is invisible.

#include <vector>

#include "engine/anim/polyline.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"
#include "engine/render/drawable.h"

namespace kx {

class LineRenderer final : public Component, public Drawable, public PolylineLook {
 public:
  /// The points in order; two to start with, as a new line has.
  std::vector<Vector3> positions{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}};
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with points at the origin, or drops points from the end; a negative count is 0.
  void SetPositionCount(int count);
  /// Point `index`; an index outside [0, positionCount) changes nothing (logged).
  void SetPosition(int index, Vector3 position);
  /// Point `index`, or zero for an index outside [0, positionCount).
  Vector3 GetPosition(int index) const;
  /// Replaces every point (the count follows).
  void SetPositions(std::vector<Vector3> points);
  /// The points in world space (after the transform when `useWorldSpace` is off).
  std::vector<Vector3> WorldPositions() const;

  void SubmitDraws(DrawList& list, const DrawContext& context) override;
};

}  // namespace kx
