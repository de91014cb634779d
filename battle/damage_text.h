#pragma once
// A floating damage number, a pooled interface object. Taking it from its pool restarts its
// tweens; the end of its pop-up animation returns it to the pool (SelfDestroy).

#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text.h"
#include "foundation/pools/kx_ui_object.h"

class DamageText final : public KxUIObject {
 public:
  /// The tween animations under the object, collected when it wakes.
  std::vector<kx::Ref<kx::TweenAnimation>> dOTweenAnimations;
  kx::Ref<kx::Text> uiDamage;

  /// The base behaviour, then every tween restarts.
  void Spawn(kx::Transform* parent) override;
  /// "miss" for 0, else the integer in plain decimal digits (no separators).
  void SetText(int damage);
  /// Colour back to white and the object back to its UI pool under `key`.
  void SelfDestroy();

 protected:
  void Awake() override;
};
