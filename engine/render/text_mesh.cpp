/*
 * Turns a non-empty label into one world-space TextDraw, with size and place taken from the
 * object's transform and tags left as plain text.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/render/sorting_layers.h"

namespace kx {

KX_COMPONENT(TextMesh, text, characterSize, color, sortingLayerName, sortingOrder);

void TextMesh::SubmitDraws(DrawList& list, const DrawContext& /*context*/) {
  if (text.empty()) return;
  TextDraw t;
  t.space = DrawSpace::World;
  t.text = text;
  const Vector3 p = transform()->position();
  const Vector3 scale = transform()->lossyScale();
  t.center = {p.x, p.y};
  t.fontSize = characterSize * scale.y;
  t.size = {0.0f, t.fontSize};  // no wrapping: the line is as wide as its text
  t.color = {color.r, color.g, color.b, color.a};
  t.alignment = TextAnchor::MiddleCenter;
  t.richText = false;
  t.wrap = false;
  t.sortingLayer = SortingLayers::Rank(sortingLayerName);
  t.sortingOrder = sortingOrder;
  list.Add(t);
}

}  // namespace kx
