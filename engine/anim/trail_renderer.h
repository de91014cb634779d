#pragma once
// A trail left behind a moving object: the tracer of a shot. While `emitting`, the object's
// world position is sampled once per frame after every update and tween (a new point once it
// has moved `minVertexDistance` from the last); each point lives `time` seconds of scaled time.
// The trail is drawn (world pass) from the object's current position back through its points,
// `startWidth` / `startColor` at the object and `endWidth` / `endColor` at the oldest point.
// Headless it is plain data: the points are kept the same, only nothing is drawn.
//
// Points survive switching the object off and on (a pooled copy taken again still holds its old
// trail until it is cleared): take a copy out, then Clear() before it flies.

#include <vector>

#include "engine/anim/polyline.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"
#include "engine/render/drawable.h"

namespace kx {

class TrailRenderer final : public Component, public Drawable, public PolylineLook {
 public:
  /// Seconds a point lives.
  float time = 5.0f;
  /// World units the object moves before the next point is laid.
  float minVertexDistance = 0.1f;
  /// Lays new points while on; off, the points laid age out.
  bool emitting = true;

  ~TrailRenderer() override;

  /// Removes every point.
  void Clear() { points_.clear(); }
  /// Points laid and still alive.
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Point `index` (0 the oldest), or zero for an index outside [0, positionCount).
  Vector3 GetPosition(int index) const;

  void SubmitDraws(DrawList& list, const DrawContext& context) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class TrailSystem;
  /// Drops points older than `time`, then lays one at the object when due.
  void Sample(double now);

  struct Point {
    Vector3 position;
    double born = 0.0;  // scaled seconds (Time::timeAsDouble)
  };
  std::vector<Point> points_;
};

}  // namespace kx
