/*
 * Fires the animator's click trigger; without an animator on the object nothing happens.
 */
#include "foundation/ui/ui_animator.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(UIAnimator);

void UIAnimator::PlayPushAnimation() {
  if (kx::Animator* animator = anim.Get()) animator->SetTrigger(kClickTrigger);
}
