#pragma once
// The root of a tree of interface objects. A root canvas in a screen-space mode covers the
// screen: its RectTransform is sized screen / scale factor, centred, and scaled by the scale
// factor (from a CanvasScaler on the same object, else 1), so everything below it is laid out in
// canvas units and lands in screen pixels. A canvas below another one joins its parent's drawing
// unless `overrideSorting` is set, which gives it (and its subtree) its own `sortingOrder`.
//
// Drawing and hit-testing go by canvas order (higher sortingOrder on top; overlay canvases above
// camera-space ones; equal orders by scene and hierarchy order), then by hierarchy order within a
// canvas: later siblings on top (see UiGraphics).

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

namespace kx {

class GameObject;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  /// Nested canvases only: draw with this canvas's own sortingOrder.
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";
  /// The camera object of ScreenSpaceCamera / WorldSpace canvases (for the render pass; screen
  /// points map the same in both screen-space modes).
  Ref<GameObject> worldCamera;
  float planeDistance = 100.0f;

  /// No Canvas on any parent.
  bool isRootCanvas() const;
  /// The topmost Canvas of this tree (this one when it is a root).
  Canvas* rootCanvas() const;
  /// The canvas whose sortingOrder this one draws with: itself when root or overriding.
  const Canvas* sortingCanvas() const;
  /// Canvas units to screen pixels: the root's scaler's factor, or 1.
  float scaleFactor() const;
  /// A root canvas in a screen-space mode: it sizes itself to the screen.
  bool drivesScreen() const;
  /// The screen's size divided by the scale factor.
  Vector2 screenSizeInCanvasUnits() const;

  /// Runs the layout pass over every loaded canvas now: rectangles, layout groups and content
  /// fitters (the engine runs it each frame before the pointer events and before rendering).
  static void ForceUpdateCanvases();

 protected:
  /// A canvas needs a RectTransform; one replaces a plain Transform.
  void Awake() override;
  /// Coming and going change the interface's draw order.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  friend class UiLayout;
  /// Sizes and places this root canvas's RectTransform on the screen.
  void ApplyScreenLayout();

  /// Whether it drove the screen when the layout pass last looked.
  bool droveScreen_ = false;
};

NLOHMANN_JSON_SERIALIZE_ENUM(RenderMode, {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                          {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                                          {RenderMode::WorldSpace, "WorldSpace"}})

}  // namespace kx
