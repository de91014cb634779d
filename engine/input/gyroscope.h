#pragma once
// The device gyroscope as the input layer reports it. Without a device (desktop, headless) it
// reads as switched off with a zero attitude and rate; tests and scripts set it.

#include "engine/core/vector3.h"

namespace kx {

/// A rotation quaternion (x, y, z, w). All zero means "no attitude".
struct GyroAttitude {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
  constexpr bool operator==(const GyroAttitude&) const = default;
};

struct Gyroscope {
  bool enabled = false;
  GyroAttitude attitude;
  /// Radians per second about x, y, z, bias removed.
  Vector3 rotationRateUnbiased;
};

}  // namespace kx
