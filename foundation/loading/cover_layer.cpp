/*
 * Each late update turns a mask's x scale into the alpha of the sprite on the same object.
 */
#include "foundation/loading/cover_layer.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

KX_COMPONENT(CoverLayer, mask, openScale);

float CoverLayer::Opacity() const {
  const kx::GameObject* m = mask.Get();
  // A lost mask or a non-positive openScale counts as closed; the check also prevents a division
  // by zero.
  if (m == nullptr || openScale <= 0.0f) return 1.0f;
  return 1.0f - std::clamp(m->transform()->localScale().x / openScale, 0.0f, 1.0f);
}

void CoverLayer::LateUpdate() {
  if (kx::SpriteRenderer* sprite = GetComponent<kx::SpriteRenderer>()) sprite->color.a = Opacity();
}
