#pragma once
// A sprite's drop shadow: a copy of the sprite drawn with the shadow material two sorting orders
// below it, following the object at an offset after every frame's updates.

#include "engine/anim/material.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

class ObjShadowDrow final : public kx::Component {
 public:
  kx::Vector2 ShadowOffset;
  kx::Material ShadowMaterial;
  kx::Ref<kx::GameObject> shadowGameobject;
  kx::Ref<kx::SpriteRenderer> spriteRenderer;

 protected:
  void Start() override;
  void LateUpdate() override;
};
