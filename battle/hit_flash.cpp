/*
 * A flash is a routine that swaps a renderer's material, lowers one shader value frame by frame
 * and puts the recorded material back. The caller collects renderers and materials first, then
 * starts Run with one pair.
 */
#include "battle/hit_flash.h"

#include "battle/in_game_core.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

kx::Routine HitFlash::Run(bool* isFlashing, float flashSpeed, kx::Ref<kx::SpriteRenderer> renderer,
                          kx::Material recorded) {
  if (kx::SpriteRenderer* r = renderer.Get()) r->material = FlashMaterial();
  *isFlashing = false;  // an older flash of this part ends at its next step
  co_await kx::NextFrame{};
  *isFlashing = true;
  float amount = 1.0f;
  while (*isFlashing && amount >= 0.0f) {
    // At flashSpeed 4 and frames of 0.02 s the amount falls by 0.08 a frame and passes zero on the
    // 13th step, about 0.26 s in.
    amount -= kx::Time::deltaTime() * flashSpeed;
    if (kx::SpriteRenderer* r = renderer.Get()) r->material.SetFloat("_FlashAmount", amount);
    co_await kx::NextFrame{};
  }
  *isFlashing = false;
  if (kx::SpriteRenderer* r = renderer.Get()) r->material = recorded;
}

void HitFlash::CollectRenderers(const kx::Component& part,
                                std::vector<kx::Ref<kx::SpriteRenderer>>& renderers,
                                std::vector<kx::Material>& materials) {
  renderers.clear();
  materials.clear();
  // The two lists run in step: materials[i] belongs to renderers[i]. Whatever a renderer wears now
  // is what gets recorded, so collect before any flash starts.
  for (kx::SpriteRenderer* r : part.GetComponentsInChildren<kx::SpriteRenderer>()) {
    renderers.emplace_back(r);
    materials.push_back(r->material);
  }
}

kx::Material HitFlash::FlashMaterial() {
  if (InGameCore* core = InGameCore::instance.Get()) return core->material;
  return kx::Material::Load("Flash");
}

kx::Material HitFlash::InvisibleMaterial() {
  if (InGameCore* core = InGameCore::instance.Get()) return core->invisibleMat;
  return kx::Material::Load("Invisible");
}
