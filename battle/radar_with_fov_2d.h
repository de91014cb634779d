#pragma once
// Picks one target from its sensor's list every physics step: the nearest (by default) or the
// furthest in the map plane. Ties keep the target listed first; targets gone since the last poll
// are skipped, except that a gone first entry yields no target until the next poll.

#include "battle/fov_2d.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class RadarWithFOV2D final : public kx::Component {
 public:
  /// The sensor on the same object, taken when the object is created (and on every enable, as a
  /// pooled copy's handles end with each return).
  kx::Ref<FOV2D> fov2d;
  /// True: the nearest target; false: the furthest.
  bool isNearEnemy = true;
  /// The pick of the last physics step; empty for none.
  kx::Ref<kx::GameObject> objTarget;

  kx::GameObject* GetNearestTarget() const;
  kx::GameObject* GetFurthermostTarget() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  kx::GameObject* Pick(bool nearest) const;
};
