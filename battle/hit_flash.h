#pragma once
// The hit flash of one sprite renderer, shared by every machine part: the renderer shows the
// stage's flash material fading from 1 to 0 at `flashSpeed` per second, then its own material.
// A part's flashes share its `isFlashing`: a newer flash clears it, which ends older ones.

#include <vector>

#include "engine/anim/material.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class HitFlash final {
 public:
  HitFlash() = delete;

  /// Start it on the part that owns `isFlashing` (the routine dies with that part, so the flag
  /// outlives every step of it).
  static kx::Routine Run(bool* isFlashing, float flashSpeed, kx::Ref<kx::SpriteRenderer> renderer,
                         kx::Material recorded);
  /// The sprite renderers on `part` and below it whose objects are active, with their
  /// materials: what a part flashes and hides.
  static void CollectRenderers(const kx::Component& part,
                               std::vector<kx::Ref<kx::SpriteRenderer>>& renderers,
                               std::vector<kx::Material>& materials);
  /// The stage's flash and see-through materials (defaults when no stage controller is up).
  static kx::Material FlashMaterial();
  static kx::Material InvisibleMaterial();
};
