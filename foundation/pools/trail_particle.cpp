/*
 * Hides its object on waking; SetTarget shows it and each physics step copies the target's pose.
 */
#include "foundation/pools/trail_particle.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

KX_COMPONENT(TrailParticle, objTarget);

void TrailParticle::Awake() {
  gameObject()->SetActive(false);
}

void TrailParticle::SetTarget(kx::GameObject* target) {
  objTarget = target;
  // Placed before it is shown, so it does not appear at its old position first.
  Follow();
  gameObject()->SetActive(true);
}

void TrailParticle::FixedUpdate() {
  Follow();
}

void TrailParticle::Follow() {
  // An empty target leaves the trail where it is.
  if (kx::GameObject* target = objTarget.Get())
    transform()->SetPositionAndRotation(target->transform()->position(),
                                        target->transform()->rotation());
}
