#pragma once
// A camera that trails an object: every frame after all updates, while ready, it covers
// `trackingSpeed` of the remaining distance to the target's x and y, keeping its own z. The
// fraction is per frame, not scaled by frame time, so the trail is the same at any time scale.
// The player camera (CameraSteering) and the mini-map camera (MiniMapCamera) are the two kinds.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class TrackingCamera : public kx::Component {
 public:
  /// The share of the remaining distance covered per frame unless a scene sets another.
  static constexpr float kDefaultTrackingSpeed = 0.125f;

  kx::Ref<kx::GameObject> objTarget;
  float trackingSpeed = kDefaultTrackingSpeed;
  float prevTrackingSpeed = kDefaultTrackingSpeed;
  bool isReady = false;

  /// Follows `target` from now on and jumps to its x and y at once (own z kept).
  void SetTrackingTarget(kx::GameObject* target);
  void SetReady(bool set) { isReady = set; }
  /// Remembers the current speed (UndoSpeed brings it back), then uses `speed`.
  void SetTrackingSpeed(float speed);
  void UndoSpeed() { trackingSpeed = prevTrackingSpeed; }
  /// As on waking: not ready, the current speed remembered.
  void Init();

 protected:
  void Awake() override { Init(); }
  void LateUpdate() override;
};
