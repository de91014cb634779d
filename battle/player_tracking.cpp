/*
 * Counts a skill object's time down while moving it onto its target, then destroys it.
 */
#include "battle/player_tracking.h"

#include "battle/skill_effects.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"

KX_COMPONENT(PlayerTracking, objTarget, isOn, timer);

void PlayerTracking::SetTarget(kx::GameObject* target, float time) {
  isOn = true;
  objTarget = target;
  timer = time;
  StartRoutine(Following());
}

kx::Routine PlayerTracking::Following() {
  while (timer > 0) {
    timer -= kx::Time::deltaTime();
    SkillEffects::MoveOnto(*this, objTarget);
    co_await kx::NextFrame{};
  }
  // The object stays for one more frame, no longer moved, before it is destroyed.
  co_await kx::NextFrame{};
  kx::Object::Destroy(gameObject());
}
