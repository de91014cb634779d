#pragma once
// A field-of-view sensor: a circle sector in the map plane, opening `viewAngle` degrees about the
// object's up axis out to `viewRadius`. Five times a second it lists the colliders of
// `targetMask` inside it that no collider of `obstacleMask` hides.
//
// Polling: every 0.2 s from each enable (the first poll 0.2 s after it); switching the object
// or the component off ends the polls until the next enable. Between polls the list may hold
// targets that have since been destroyed or sent back to their pool (their handles read empty).

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/routine/routine.h"

class FOV2D final : public kx::Component {
 public:
  /// World units.
  float viewRadius = 5.0f;
  /// Full opening of the cone in degrees; a target is seen strictly inside half of it.
  float viewAngle = 90.0f;
  kx::LayerMask targetMask;
  kx::LayerMask obstacleMask;
  /// The last poll's targets, in the overlap query's order (by creation of their colliders).
  std::vector<kx::Ref<kx::Transform>> visibleTargets;
  /// The last poll found at least one target.
  bool isTargetInside = false;
  /// The range circle's colour in an editor view; no play meaning.
  kx::Color circleColor = kx::Color::white();

  /// One poll: renews `visibleTargets` and `isTargetInside`.
  void FindVisibleTargets();
  void SetRadius(float rad) { viewRadius = rad; }
  /// Drawing aid: the direction (sin a, 0, cos a) of `angleInDegrees`, made local unless global
  /// by taking off the object's rotation.
  kx::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  kx::Routine FindTargetsWithDelay(float delay);

  kx::RoutineHandle polling_;
};
