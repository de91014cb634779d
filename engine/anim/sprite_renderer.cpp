/*
 * Gathers a sprite's transform, look and sorting into one SpriteDraw per SubmitDraws call. The
 * values are read afresh each time, so a changed field, material or parent group needs no
 * notification.
 */
#include "engine/anim/sprite_renderer.h"

#include "engine/anim/sorting_group.h"
#include "engine/anim/sorting_layer.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/render/sorting_layers.h"

namespace kx {

KX_COMPONENT(SpriteRenderer, sprite, color, material, sortingLayerName, sortingOrder, flipX, flipY,
             size);

int SpriteRenderer::sortingLayerID() const {
  return SortingLayer::NameToID(sortingLayerName);
}

void SpriteRenderer::SetSortingLayerID(int id) {
  if (SortingLayer::IsValid(id)) sortingLayerName = SortingLayer::IDToName(id);
}

SortingGroup* SpriteRenderer::sortingGroup() const {
  return GetComponentInParent<SortingGroup>();
}

void SpriteRenderer::SubmitDraws(DrawList& list, const DrawContext& /*context*/) {
  SpriteDraw s;
  s.image = sprite;
  const Vector3 p = transform()->position();
  const Vector3 scale = transform()->lossyScale();
  s.center = {p.x, p.y};
  s.size = {size.x * scale.x, size.y * scale.y};
  s.rotation = transform()->rotation();
  s.color = {color.r, color.g, color.b, color.a};
  s.flipX = flipX;
  s.flipY = flipY;
  s.flashAmount = material.GetFloat("_FlashAmount");
  // GetFloat gives 0 for an unset property, so without this test a material lacking "_Alpha" would
  // turn its sprite clear. A colour alpha of 0.8 with "_Alpha" 0.5 gives 0.4.
  if (material.HasProperty("_Alpha")) s.color.a *= material.GetFloat("_Alpha");
  // The group's values replace the sprite's own rather than adding to them: order 5 under a group
  // of order 2 is submitted as 2.
  if (const SortingGroup* group = sortingGroup()) {
    s.sortingLayer = SortingLayers::Rank(group->sortingLayerName);
    s.sortingOrder = group->sortingOrder;
  } else {
    s.sortingLayer = SortingLayers::Rank(sortingLayerName);
    s.sortingOrder = sortingOrder;
  }
  list.Add(s);
}

}  // namespace kx
