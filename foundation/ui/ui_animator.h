#pragma once
// A button's press animation: documents bind PlayPushAnimation to the button's press event.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class UIAnimator final : public kx::Component {
 public:
  static constexpr const char* kClickTrigger = "Click";

  /// The animator on the same object, taken when created.
  kx::Ref<kx::Animator> anim;

  /// Sets the animator's trigger "Click".
  void PlayPushAnimation();

 protected:
  void Awake() override { anim = GetComponent<kx::Animator>(); }
};
