// Lets document tweens (TweenAnimation Color / Fade) reach the interface: on an object without
// a SpriteRenderer they animate its first Graphic's colour (Image, Text), else the alpha of its
// CanvasGroup (a Color tween there animates only the alpha).
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace kx {

namespace {

bool ResolveUiColor(GameObject& object, ColorAccess& access) {
  if (auto* graphic = object.GetComponent<Graphic>()) {
    Ref<Graphic> g(graphic);
    access.owner = graphic;
    access.get = [g] { return g ? g->color : Color::white(); };
    access.set = [g](Color c) {
      if (g) g->color = c;
    };
    return true;
  }
  if (auto* group = object.GetComponent<CanvasGroup>()) {
    Ref<CanvasGroup> cg(group);
    access.owner = group;
    access.get = [cg] { return Color(1.0f, 1.0f, 1.0f, cg ? cg->alpha : 1.0f); };
    access.set = [cg](Color c) {
      if (cg) cg->alpha = c.a;
    };
    return true;
  }
  return false;
}

[[maybe_unused]] const bool kUiColorsRegistered = [] {
  TweenAnimation::AddColorResolver(&ResolveUiColor);
  return true;
}();

}  // namespace

}  // namespace kx
