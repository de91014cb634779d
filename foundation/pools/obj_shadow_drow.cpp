/*
 * Gives a second object the look of this one's sprite in Start, then moves it along in LateUpdate.
 * Sprite, size, flip, scale and order are copied once, so later changes to them do not reach the
 * shadow.
 */
#include "foundation/pools/obj_shadow_drow.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

KX_COMPONENT(ObjShadowDrow, ShadowOffset, ShadowMaterial, shadowGameobject, spriteRenderer);

namespace {

// The shadow sorts this many orders below its sprite.
constexpr int kShadowOrderBelow = 2;

}  // namespace

void ObjShadowDrow::Start() {
  kx::GameObject* shadow = shadowGameobject.Get();
  // Overwrites the registered field, so the renderer is the one on this object.
  spriteRenderer = GetComponent<kx::SpriteRenderer>();
  kx::SpriteRenderer* own = spriteRenderer.Get();
  if (shadow == nullptr || own == nullptr) return;
  shadow->transform()->SetLocalScale(transform()->localScale());
  kx::SpriteRenderer* drawn = shadow->GetComponent<kx::SpriteRenderer>();
  if (drawn == nullptr) drawn = shadow->AddComponent<kx::SpriteRenderer>();
  drawn->sprite = own->sprite;
  drawn->size = own->size;
  drawn->flipX = own->flipX;
  drawn->flipY = own->flipY;
  drawn->material = ShadowMaterial;
  drawn->sortingLayerName = own->sortingLayerName;
  // A sprite at order 5 gets its shadow at order 3.
  drawn->sortingOrder = own->sortingOrder - kShadowOrderBelow;
}

void ObjShadowDrow::LateUpdate() {
  kx::GameObject* shadow = shadowGameobject.Get();
  if (shadow == nullptr) return;
  const kx::Vector3 at = transform()->position();
  // The offset is added in world axes, so it does not turn with the object.
  shadow->transform()->SetPositionAndRotation({at.x + ShadowOffset.x, at.y + ShadowOffset.y, at.z},
                                              transform()->rotation());
}
