#pragma once
// Turns a turret toward its radar's target at a limited angular speed, every physics step, and
// reports `lookTarget` once aimed within `targetAngle`; with no target it turns back to the rest
// direction of `objForwardBase`. Weapons fire only while it reports the aim.

#include "battle/radar_with_fov_2d.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class RotateWithFOV2D final : public kx::Component {
 public:
  /// Its up axis is the rest direction.
  kx::Ref<kx::GameObject> objForwardBase;
  /// The object that turns; empty switches the rotator off.
  kx::Ref<kx::GameObject> objRotateTarget;
  /// The radar on the same object, taken when the object is created (and on every enable).
  kx::Ref<RadarWithFOV2D> fovRadar;
  /// Degrees per second.
  float angleSpeed = 90.0f;
  /// Degrees: the aiming tolerance.
  float targetAngle = 5.0f;
  /// Aimed at the target within `targetAngle` after the last step.
  bool lookTarget = false;

  /// The radar's target, or null.
  kx::GameObject* GetTarget() const;
  /// Sets the radar's pick: true the nearest, false the furthest target.
  void SetNearEnemy(bool set);
  /// One turning step toward the radar's target.
  void RotateToTarget();
  /// One turning step back toward the rest direction.
  void RotateToOrigin();

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  /// Turns `objRotateTarget` toward the world rotation `goal` (degrees) by at most one step;
  /// returns the angle left between them.
  float TurnToward(float goal);
};
