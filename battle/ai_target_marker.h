#pragma once
// The point an enemy's path agent drives toward: it follows the chased target each physics step,
// unless `forceMove` holds it where it was put (patrol spots, back-off points, home).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"

class AI_TargetMarker final : public kx::Component {
 public:
  /// The object followed; empty for none.
  kx::Ref<kx::GameObject> objTarget;
  /// While true the marker stays where it was put.
  bool forceMove = false;

  void SetTarget(kx::GameObject* obj) { objTarget = obj; }
  /// Moves the marker to `pos` (world).
  void SetTargetPosition(kx::Vector3 pos);
  void SetForceMove(bool set) { forceMove = set; }
  void ClearTarget() { objTarget = nullptr; }

 protected:
  void FixedUpdate() override;
};
