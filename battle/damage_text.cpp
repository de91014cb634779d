/*
 * Runs a pooled floating number from its tweens. Awake hooks the return to the pool onto the last
 * tween to end, and Spawn restarts them all for each use, which leads to that return again.
 */
#include "battle/damage_text.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"

KX_COMPONENT(DamageText, dOTweenAnimations, uiDamage);

void DamageText::Awake() {
  dOTweenAnimations = kx::TweenAnimation::CollectInChildren(*gameObject());
  // The number goes back to its pool when the last of its tweens ends.
  if (kx::TweenAnimation* last = kx::TweenAnimation::LastToEnd(dOTweenAnimations)) {
    // The callback may outlive the object, so it holds a reference it can test.
    kx::Ref<DamageText> self = this;
    last->onComplete = [self] {
      if (self) self->SelfDestroy();
    };
  }
}

void DamageText::Spawn(kx::Transform* parent) {
  KxUIObject::Spawn(parent);
  for (const kx::Ref<kx::TweenAnimation>& anim : dOTweenAnimations)
    if (anim) anim->DORestart();
}

void DamageText::SetText(int damage) {
  if (uiDamage) uiDamage->text = damage == 0 ? "miss" : std::to_string(damage);
}

void DamageText::SelfDestroy() {
  // The colour is reset here so that the next use does not start with this one's tint.
  if (uiDamage) uiDamage->color = kx::Color::white();
  if (KxUIObjectPoolManager::instance)
    KxUIObjectPoolManager::instance->SaveObject(key, gameObject(), false);
}
