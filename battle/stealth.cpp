/*
 * Keeps an object's particles on a target until a countdown runs out, then destroys the object.
 */
#include "battle/stealth.h"

#include "battle/skill_effects.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"

KX_COMPONENT(Stealth, timer, objTarget);

void Stealth::Awake() {
  pss = SkillEffects::CollectStopped(*this);
}

void Stealth::SetStealth(kx::GameObject* target, float time) {
  objTarget = target;
  timer = time;
  StartRoutine(StealthRoutine());
}

kx::Routine Stealth::StealthRoutine() {
  SkillEffects::Play(pss);
  // A time of 0 skips the loop: the particles stop in the frame they start.
  while (timer > 0) {
    timer -= kx::Time::deltaTime();
    SkillEffects::MoveOnto(*this, objTarget);
    co_await kx::NextFrame{};
  }
  SkillEffects::Stop(pss);
  co_await kx::NextFrame{};
  kx::Object::Destroy(gameObject());
}
