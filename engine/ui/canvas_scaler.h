#pragma once
// Sets the scale factor of the root canvas on its object. ScaleWithScreenSize scales the
// reference resolution to the screen: with MatchWidthOrHeight the factor is blended in log space
// between width / reference width (matchWidthOrHeight 0) and height / reference height (1);
// Expand takes the smaller ratio, Shrink the larger. ConstantPixelSize (and ConstantPhysicalSize,
// without a known screen density) uses `scaleFactor`.

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/vector2.h"

namespace kx {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height; values between blend.
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  /// The factor for the current screen size (Screen::width / height); never 0 or below.
  float ComputeScaleFactor() const;
};

NLOHMANN_JSON_SERIALIZE_ENUM(CanvasScaler::ScaleMode,
                             {{CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                              {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
                              {CanvasScaler::ScaleMode::ConstantPhysicalSize,
                               "ConstantPhysicalSize"}})
NLOHMANN_JSON_SERIALIZE_ENUM(CanvasScaler::ScreenMatchMode,
                             {{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
                               "MatchWidthOrHeight"},
                              {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
                              {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"}})

}  // namespace kx
