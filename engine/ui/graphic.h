#pragma once
// Base of everything an interface draws (Image, Text). Its drawable state is public so that the
// render pass can walk the canvases (UiGraphics::InDrawOrder) and draw each graphic from:
// screenRect(), color, effectiveAlpha(), material, and the subclass's sprite / fill / text.
// Each graphic is an overlay Drawable: the render system asks it for its items every frame and
// UiRenderPass (ui_render_pass.h) turns it into sprites and labels in the interface's order.

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/render/drawable.h"

namespace kx {

class Canvas;
class RectTransform;

class Graphic : public Component, public Drawable {
 public:
  Color color = Color::white();
  /// Takes touches (the event system hit-tests it); off lets them through to what lies beneath.
  bool raycastTarget = true;
  /// Material name; "" draws the default look.
  std::string material;
  /// The renderer's own alpha (a Toggle's check mark fades through it); 1 by default.
  float rendererAlpha = 1.0f;

  RectTransform* rectTransform() const;
  /// The nearest active, enabled canvas above (or on) this object; null outside any canvas.
  Canvas* canvas() const;
  /// color.a x rendererAlpha x the CanvasGroup alphas above, in [0, 1].
  float effectiveAlpha() const;
  /// Where it lies on the screen (screen-space canvases).
  Rect screenRect() const;
  /// True when `screenPoint` falls inside its rectangle (rotation and scale respected).
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  DrawPass drawPass() const final { return DrawPass::Overlay; }
  void SubmitDraws(DrawList& list, const DrawContext& context) final;

 protected:
  /// A graphic needs a RectTransform; one replaces a plain Transform.
  void Awake() override;
  /// Coming and going change the interface's draw order.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kx
