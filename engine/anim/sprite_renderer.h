#pragma once
// The drawable state of a 2D sprite: which image, its tint, material, sorting and flips. The
// render system asks it for its item each frame (world pass); the renderer draws it.
//
// `sprite` is an image path below data/images/ ("Mecha/Body_01"); "" or a missing image draws
// the flat stand-in of `size` in `color`. `size` is the sprite's size in world units at scale 1.
// The material's "_FlashAmount" float is the hit flash. Under a SortingGroup the sprite sorts
// at the group's layer and order (in hierarchy order inside the group).

#include <string>

#include "engine/anim/material.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/render/drawable.h"

namespace kx {

class SortingGroup;

class SpriteRenderer final : public Component, public Drawable {
 public:
  std::string sprite;
  Color color = Color::white();
  /// This renderer's own copy (see Material); assign another material to swap looks.
  Material material;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  Vector2 size = Vector2::one();

  /// The id of `sortingLayerName` (see SortingLayer).
  int sortingLayerID() const;
  void SetSortingLayerID(int id);
  /// The nearest SortingGroup on this object or a parent, or null: the render pass sorts the
  /// renderer inside that group's block.
  SortingGroup* sortingGroup() const;

  void SubmitDraws(DrawList& list, const DrawContext& context) override;
};

}  // namespace kx
