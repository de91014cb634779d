#pragma once
// A steady spin about the object's own z axis, each physics step while not paused.

#include "engine/core/component.h"

class RotateObject final : public kx::Component {
 public:
  /// Degrees per second.
  float rotSpeed = 90.0f;
  bool isPause = true;

  void SetPause(bool set) { isPause = set; }

 protected:
  void FixedUpdate() override;
};
