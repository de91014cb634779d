/*
 * Computes the pixels per canvas unit, either from a fixed factor or from the screen's size
 * against a reference resolution, with a small positive floor.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"

namespace kx {

KX_COMPONENT(CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode,
             matchWidthOrHeight, referencePixelsPerUnit);

namespace {

// A broken setting (zero reference, negative factor) must not collapse the interface.
constexpr float kSmallestFactor = 1e-4f;

}  // namespace

float CanvasScaler::ComputeScaleFactor() const {
  // An unusable reference falls back to the fixed factor, which avoids dividing by zero below.
  if (uiScaleMode != ScaleMode::ScaleWithScreenSize || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f)
    return std::max(scaleFactor, kSmallestFactor);
  const float rw = static_cast<float>(Screen::width()) / referenceResolution.x;
  const float rh = static_cast<float>(Screen::height()) / referenceResolution.y;
  float factor = 1.0f;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Blending logarithms treats doubling and halving as equal: ratios 2 and 0.5 at match 0.5
      // give 1, where a plain average gives 1.25.
      factor = std::exp2(std::log2(rw) + (std::log2(rh) - std::log2(rw)) * m);
      break;
    }
    case ScreenMatchMode::Expand:
      // The smaller ratio keeps the whole reference area on screen; the larger one below lets it
      // overflow on one axis.
      factor = std::min(rw, rh);
      break;
    case ScreenMatchMode::Shrink:
      factor = std::max(rw, rh);
      break;
  }
  return std::max(factor, kSmallestFactor);
}

}  // namespace kx
