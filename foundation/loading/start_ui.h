#pragma once
// The interface of the first scene "Start": fits its canvas to the screen (a screen wider than
// the reference matches the height, a narrower one the width, an equal one is left as it is) and
// adds the boot scene "Init" on top (not waited for). It adds "Init" only while no boot object runs
// and no "Init" is loaded, so opening "Start" a second time never starts a second boot.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/ui/canvas_scaler.h"

class StartUI final : public kx::Component {
 public:
  /// The canvas scaler of its own object.
  kx::Ref<kx::CanvasScaler> canvasScaler;
  /// Reference aspect ratio, width over height; (0, 0) when unset.
  kx::Vector2 baseScreenRaio;

 protected:
  void Start() override;
};
