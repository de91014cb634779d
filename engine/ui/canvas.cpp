/*
 * Works out a canvas's place in its tree and fits a root canvas to the screen. The tree queries
 * walk up the parents through CanvasAbove on each call and cache nothing, so a new parent counts
 * at once. Scale and size come from the root, and ApplyScreenLayout writes them into the
 * RectTransform.
 */
#include "engine/ui/canvas.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_graphics.h"
#include "engine/ui/ui_layout.h"

namespace kx {

KX_COMPONENT(Canvas, renderMode, sortingOrder, overrideSorting, sortingLayerName, worldCamera,
             planeDistance);

namespace {

// The search starts at the parent, so a canvas does not find itself, and it does not check whether
// the canvas found is enabled.
Canvas* CanvasAbove(const Canvas& canvas) {
  for (Transform* t = canvas.transform()->parent(); t != nullptr; t = t->parent())
    if (auto* c = t->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace

Canvas::Canvas() {
  UiLayout::JoinCanvas(*this);
}

Canvas::~Canvas() {
  UiLayout::LeaveCanvas(*this);
}

void Canvas::Awake() {
  gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  UiGraphics::MarkDirty();
}

void Canvas::OnDisable() {
  UiGraphics::MarkDirty();
}

bool Canvas::isRootCanvas() const {
  return CanvasAbove(*this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (const Canvas* above = CanvasAbove(*c)) c = above;
  return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Below a root with order 0 and a nested canvas overriding with 5, a plain canvas draws with 5.
  while (!c->overrideSorting) {
    const Canvas* above = CanvasAbove(*c);
    if (above == nullptr) break;
    c = above;
  }
  return c;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
  // Only the root's scaler is asked; one on a nested canvas has no effect.
  const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  return scaler != nullptr && scaler->enabled() ? scaler->ComputeScaleFactor() : 1.0f;
}

bool Canvas::drivesScreen() const {
  return renderMode != RenderMode::WorldSpace && isRootCanvas();
}

Vector2 Canvas::screenSizeInCanvasUnits() const {
  const float s = scaleFactor();
  // The positive floor in ComputeScaleFactor keeps a zero setting from causing a division by zero.
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::ApplyScreenLayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (rt == nullptr) return;
  const float s = scaleFactor();
  const Vector2 centre{static_cast<float>(Screen::width()) * 0.5f,
                       static_cast<float>(Screen::height()) * 0.5f};
  rt->anchorMin = rt->anchorMax = Vector2{};
  rt->pivot = {0.5f, 0.5f};
  // A 1920x1080 screen at factor 1.5 gives a size of 1280x720 units, which the scale below brings
  // back to the full screen in pixels.
  rt->sizeDelta = screenSizeInCanvasUnits();
  rt->anchoredPosition = centre;
  rt->SetLocalRotation(0.0f);
  rt->SetLocalScale({s, s, 1.0f});
  const float z = rt->localPosition().z;
  // Under a plain parent the world position is set, so the parent's own offset does not shift the
  // canvas off centre. Depth is kept either way.
  if (rt->parent() == nullptr)
    rt->SetLocalPosition({centre.x, centre.y, z});
  else
    rt->SetPosition({centre.x, centre.y, rt->position().z});
}

void Canvas::ForceUpdateCanvases() {
  UiLayout::UpdateAll();
}

}  // namespace kx
