#pragma once
// The sniper's visible bullet: a pooled tracer that flies from the muzzle to the hit point in
// the time the delayed hit takes, then goes back to its pool.

#include "engine/anim/trail_renderer.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/routine/routine.h"
#include "foundation/pools/kx_object.h"

class BulletTrailer : public KxObject {
 public:
  kx::Vector3 startPos;
  kx::Vector3 endPos;
  float trailspeed = 0;  // units per second
  kx::Ref<kx::TrailRenderer> tr;
  kx::Vector3 dir;
  float originDistance = 5;
  float second = 0;  // flight time

  /// Clears the trail and flies from `start` to `end` at `speed` units per second, for at most
  /// `sec` seconds; then the tracer sits at `end` and goes back to its pool.
  void SetTrailer(kx::Vector3 start, kx::Vector3 end, float speed, float sec);

 private:
  kx::Routine Flight();
  void TrailOff();
};
