#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/input/object_screen_point.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace kx {

const bool RectTransform::registered_ =
    ComponentRegistry::Register<RectTransform>("RectTransform", &RectTransform::DeclareFields);

void RectTransform::DeclareFields(ComponentFields<RectTransform>& fields) {
  fields.Add("anchorMin", &RectTransform::anchorMin);
  fields.Add("anchorMax", &RectTransform::anchorMax);
  fields.Add("anchoredPosition", &RectTransform::anchoredPosition);
  fields.Add("sizeDelta", &RectTransform::sizeDelta);
  fields.Add("pivot", &RectTransform::pivot);
  // Carried to clones, so that a copy of a laid-out object keeps its anchored position under
  // its new parent; documents leave it alone.
  fields.Add("_syncedLocal", &RectTransform::lastLocal_);
}

namespace {

// Scripted taps aimed at an interface object hit its rectangle's centre.
const bool kScreenPointRegistered =
    ObjectScreenPoint::Add([](const GameObject& object) -> std::optional<Vector2> {
      auto* rt = dynamic_cast<RectTransform*>(object.transform());
      if (rt == nullptr) return std::nullopt;
      // World-space interface lies in the world: the renderer's camera answers for it.
      for (const Transform* t = rt; t != nullptr; t = t->parent())
        if (const Canvas* c = t->GetComponent<Canvas>(); c != nullptr && c->isRootCanvas())
          if (c->renderMode == RenderMode::WorldSpace) return std::nullopt;
      return rt->screenRect().center();
    });

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform::~RectTransform() {
  UiLayout::Leave(*this);
}

void RectTransform::OnEnable() {
  UiLayout::Join(*this);
}

void RectTransform::OnDisable() {
  UiLayout::Leave(*this);
}

RectTransform::LaidOut RectTransform::Now() const {
  const Vector3 local = localPosition();
  return {anchorMin, anchorMax,          anchoredPosition, sizeDelta,
          pivot,     {local.x, local.y}, lastLocal_,       parent()};
}

RectTransform* RectTransform::parentRect() const {
  return dynamic_cast<RectTransform*>(parent());
}

Vector2 RectTransform::size() const {
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->drivesScreen())
    return canvas->screenSizeInCanvasUnits();
  const RectTransform* p = parentRect();
  const Vector2 parentSize = p != nullptr ? p->size() : Vector2{};
  return sizeDelta + Mul(anchorMax - anchorMin, parentSize);
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  const RectTransform* p = parentRect();
  const Vector2 parentSize = p != nullptr ? p->size() : Vector2{};
  if (axis == Axis::Horizontal)
    sizeDelta.x = value - (anchorMax.x - anchorMin.x) * parentSize.x;
  else
    sizeDelta.y = value - (anchorMax.y - anchorMin.y) * parentSize.y;
}

Vector2 RectTransform::anchorReference() const {
  const RectTransform* p = parentRect();
  if (p == nullptr) return {};
  const Rect pr = p->rect();
  const Vector2 lo = pr.min() + Mul(pr.size(), anchorMin);
  const Vector2 hi = pr.min() + Mul(pr.size(), anchorMax);
  return lo + Mul(hi - lo, pivot);
}

void RectTransform::SyncSelf() {
  if (Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->drivesScreen()) {
    canvas->ApplyScreenLayout();
    lastLocal_ = localPosition();
    return;
  }
  const Vector3 local = localPosition();
  const Vector2 reference = anchorReference();
  // Moved through the Transform API since the last update: the move wins.
  if (local.x != lastLocal_.x || local.y != lastLocal_.y)
    anchoredPosition = Vector2{local.x, local.y} - reference;
  const Vector2 target = reference + anchoredPosition;
  SetLocalPosition({target.x, target.y, local.z});
  lastLocal_ = target;
}

void RectTransform::ForceUpdateRectTransforms() {
  // Parents first. Floating bars ask this every step: no list is made for the walk.
  if (RectTransform* p = parentRect()) p->ForceUpdateRectTransforms();
  SyncSelf();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  // Queries stay const for callers; bringing the cached pose up to date is not a visible change.
  const_cast<RectTransform*>(this)->ForceUpdateRectTransforms();
  const Rect r = rect();
  corners[0] = TransformPoint({r.xMin(), r.yMin(), 0.0f});
  corners[1] = TransformPoint({r.xMin(), r.yMax(), 0.0f});
  corners[2] = TransformPoint({r.xMax(), r.yMax(), 0.0f});
  corners[3] = TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace kx
