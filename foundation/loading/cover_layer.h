#pragma once
// The look of one layer of the loading cover: a black sprite that is see-through while its mask
// is open (the mask's scale at `openScale`) and solid while the mask is closed (scale 0), so the
// cover's mask tweens read on screen as the black closing in and opening out.

#include "engine/anim/sprite_renderer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class CoverLayer final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> mask;
  /// The mask's x scale when fully open.
  float openScale = 0.015f;

  /// 1 with the mask closed, 0 with it open, linear between.
  float Opacity() const;

 protected:
  void LateUpdate() override;
};
