#pragma once
// The splash-damage ring: SetImage gives it a size and a life time, after which it destroys
// itself (counted in physics steps).

#include "engine/core/component.h"

class SplashImage final : public kx::Component {
 public:
  /// Seconds the ring stays once set.
  float endTime = 1.0f;
  bool isReady = false;
  float addTimer = 0.0f;

  /// Local scale (scale, scale, scale); lives `time` seconds from now.
  void SetImage(float scale, float time);

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
};
