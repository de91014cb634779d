#pragma once
// Angle helpers for 2D facing, in degrees.

#include <cmath>

namespace kx {

/// The signed shortest turn from `from` to `to`, in (-180, 180] degrees.
inline float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace kx
