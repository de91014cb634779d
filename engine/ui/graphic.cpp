/*
 * Gives every graphic its rectangle, canvas, alpha and hit test, looked up at each call and not
 * stored here. Enabling and disabling mark the shared draw order dirty, and drawing is passed on
 * to UiRenderPass.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_graphics.h"
#include "engine/ui/ui_render_pass.h"

namespace kx {

void Graphic::Awake() {
  gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
  UiGraphics::MarkDirty();
}

void Graphic::OnDisable() {
  UiGraphics::MarkDirty();
}

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
  // A disabled canvas is passed over and the search goes on upwards, so an outer canvas can take
  // its place.
  for (Transform* t = transform(); t != nullptr; t = t->parent())
    for (Canvas* c : t->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

float Graphic::effectiveAlpha() const {
  // Each factor is clamped before multiplying: color.a 0.5 and rendererAlpha 1.5 under groups of
  // 0.5 give 0.25.
  return std::clamp(color.a, 0.0f, 1.0f) * std::clamp(rendererAlpha, 0.0f, 1.0f) *
         CanvasGroup::AlphaOf(*gameObject());
}

Rect Graphic::screenRect() const {
  const RectTransform* rt = rectTransform();
  return rt != nullptr ? rt->screenRect() : Rect{};
}

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
  RectTransform* rt = rectTransform();
  return rt != nullptr &&
         RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, nullptr);
}

void Graphic::SubmitDraws(DrawList& list, const DrawContext& context) {
  UiRenderPass::Submit(*this, list, context);
}

}  // namespace kx
