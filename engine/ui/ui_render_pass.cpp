#include "engine/ui/ui_render_pass.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/anim/material.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_graphics.h"

namespace kx {

namespace {

// The interface's draw order of one frame. Only looked up by address: an entry is never
// dereferenced, so a graphic destroyed since cannot be touched through it.
struct OrderCache {
  std::uint64_t build = 0;  // UiGraphics::buildCount of the list the map was made from
  std::unordered_map<const Graphic*, UiDrawItem> items;
};

// An interface material darkens its graphic by the float "_Tint" (1 when unset): the locked and
// the unchosen looks. Each material file is read once.
float MaterialTint(const std::string& name) {
  static std::unordered_map<std::string, float> tints;
  auto it = tints.find(name);
  if (it == tints.end()) {
    const Material material = Material::Load(name);
    const float tint = material.HasProperty("_Tint") ? material.GetFloat("_Tint") : 1.0f;
    it = tints.emplace(name, std::isfinite(tint) ? std::clamp(tint, 0.0f, 1.0f) : 1.0f).first;
  }
  return it->second;
}

OrderCache& Cache() {
  static OrderCache cache;
  return cache;
}

const UiDrawItem* Find(const Graphic& graphic) {
  OrderCache& cache = Cache();
  // The shared list says whether it was rebuilt; the map follows it.
  const std::vector<UiDrawItem>& order = UiGraphics::DrawOrder();
  if (cache.build != UiGraphics::buildCount()) {
    cache.build = UiGraphics::buildCount();
    cache.items.clear();
    for (const UiDrawItem& item : order) cache.items.emplace(item.graphic, item);
  }
  const auto it = cache.items.find(&graphic);
  return it != cache.items.end() ? &it->second : nullptr;
}

// The intersection of the RectMask2D rectangles on the graphic's object and above; nullopt
// without a mask.
std::optional<RenderRect> MaskClip(const Graphic& graphic) {
  if (!RectMask2D::AnyLive()) return std::nullopt;
  std::optional<Rect> clip;
  for (Transform* t = graphic.transform(); t != nullptr; t = t->parent()) {
    const RectMask2D* mask = t->GetComponent<RectMask2D>();
    const auto* rt = dynamic_cast<const RectTransform*>(t);
    if (mask == nullptr || !mask->isActiveAndEnabled() || rt == nullptr) continue;
    const Rect r = rt->screenRect();
    if (!clip) {
      clip = r;
    } else {
      clip = Rect::MinMaxRect(std::max(clip->xMin(), r.xMin()), std::max(clip->yMin(), r.yMin()),
                              std::min(clip->xMax(), r.xMax()), std::min(clip->yMax(), r.yMax()));
    }
  }
  if (!clip) return std::nullopt;
  return RenderRect{clip->x, clip->y, std::max(0.0f, clip->width), std::max(0.0f, clip->height)};
}

TextAnchor ToAnchor(Text::Anchor a) {
  switch (a) {
    case Text::Anchor::UpperLeft:
      return TextAnchor::UpperLeft;
    case Text::Anchor::UpperCenter:
      return TextAnchor::UpperCenter;
    case Text::Anchor::UpperRight:
      return TextAnchor::UpperRight;
    case Text::Anchor::MiddleLeft:
      return TextAnchor::MiddleLeft;
    case Text::Anchor::MiddleCenter:
      return TextAnchor::MiddleCenter;
    case Text::Anchor::MiddleRight:
      return TextAnchor::MiddleRight;
    case Text::Anchor::LowerLeft:
      return TextAnchor::LowerLeft;
    case Text::Anchor::LowerCenter:
      return TextAnchor::LowerCenter;
    case Text::Anchor::LowerRight:
      return TextAnchor::LowerRight;
  }
  return TextAnchor::UpperLeft;
}

FillMethod ToFill(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::Horizontal:
      return FillMethod::Horizontal;
    case Image::FillMethod::Vertical:
      return FillMethod::Vertical;
    case Image::FillMethod::Radial90:
      return FillMethod::Radial90;
    case Image::FillMethod::Radial180:
      return FillMethod::Radial180;
    case Image::FillMethod::Radial360:
      return FillMethod::Radial360;
  }
  return FillMethod::Radial360;
}

// Where a widget lies on the screen: centre, unturned size, turn and flips. Under a
// screen-space canvas world units are screen pixels.
struct Placement {
  RenderPoint center;
  RenderPoint size;
  float rotation = 0.0f;
  bool flipX = false;
  bool flipY = false;
};

Placement Place(const RectTransform& rt) {
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  const Vector3 scale = rt.lossyScale();
  const Vector2 local = rt.size();
  Placement p;
  p.center = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  p.size = {std::fabs(local.x * scale.x), std::fabs(local.y * scale.y)};
  p.rotation = rt.rotation();
  p.flipX = scale.x < 0.0f;
  p.flipY = scale.y < 0.0f;
  return p;
}

// The caret width (canvas units) when `text` is the label of a text field above it whose caret
// is lit this frame; 0 otherwise.
float CaretWidth(const Text& text) {
  const InputField* field = text.gameObject()->GetComponentInParent<InputField>();
  if (field == nullptr || field->textComponent.Get() != &text || !field->caretVisible()) return 0;
  return std::max(field->caretWidth, 1.0f);
}

}  // namespace

void UiRenderPass::Submit(const Graphic& graphic, DrawList& list, const DrawContext& /*context*/) {
  const UiDrawItem* item = Find(graphic);
  if (item == nullptr || item->canvas == nullptr) return;
  if (item->canvas->rootCanvas()->renderMode == RenderMode::WorldSpace) return;
  const RectTransform* rt = graphic.rectTransform();
  if (rt == nullptr) return;
  const float alpha = graphic.effectiveAlpha();
  if (!(alpha > 0.0f)) return;

  DrawCommon common;
  common.space = DrawSpace::Screen;
  common.sortingLayer = 0;
  common.sortingOrder = item->drawIndex;
  common.clip = MaskClip(graphic);
  if (common.clip && (common.clip->width <= 0.0f || common.clip->height <= 0.0f)) return;

  RenderColor color{graphic.color.r, graphic.color.g, graphic.color.b, alpha};
  if (!graphic.material.empty()) {
    const float tint = MaterialTint(graphic.material);
    color.r *= tint;
    color.g *= tint;
    color.b *= tint;
  }
  if (const Selectable* control = graphic.GetComponent<Selectable>();
      control != nullptr && control->isPressed()) {
    color.r *= kPressedTint;
    color.g *= kPressedTint;
    color.b *= kPressedTint;
  }
  const Placement at = Place(*rt);
  if (at.size.x <= 0.0f || at.size.y <= 0.0f) return;

  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    SpriteDraw s;
    static_cast<DrawCommon&>(s) = common;
    s.image = image->sprite;
    s.center = at.center;
    s.size = at.size;
    s.rotation = at.rotation;
    s.flipX = at.flipX;
    s.flipY = at.flipY;
    s.color = color;
    if (image->isFilled()) {
      s.filled = true;
      s.fillMethod = ToFill(image->fillMethod);
      s.fillOrigin = image->fillOrigin;
      s.fillClockwise = image->fillClockwise;
      s.fillAmount = image->fill();
    }
    list.Add(std::move(s));
  } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    const float caretWidth = CaretWidth(*text);
    if (text->text.empty() && !(caretWidth > 0.0f)) return;
    TextDraw t;
    static_cast<DrawCommon&>(t) = common;
    t.text = text->text;
    t.center = at.center;
    t.size = at.size;
    // Canvas units to pixels: the rectangle's vertical scale on the screen.
    t.fontSize = static_cast<float>(text->fontSize) * std::fabs(rt->lossyScale().y);
    t.color = color;
    t.alignment = ToAnchor(text->alignment);
    t.richText = text->supportRichText;
    t.caretWidth = caretWidth * std::fabs(rt->lossyScale().x);
    list.Add(std::move(t));
  }
}

}  // namespace kx
