#pragma once
// A trail that follows a target: hidden until SetTarget, then copies the target's world position
// and rotation every physics step.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class TrailParticle final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> objTarget;

  void SetTarget(kx::GameObject* target);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Follow();
};
