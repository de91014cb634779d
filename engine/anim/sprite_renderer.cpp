#include "engine/anim/sprite_renderer.h"

#include "engine/anim/sorting_group.h"
#include "engine/anim/sorting_layer.h"
#include "engine/core/component_registry.h"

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

}  // namespace kx
