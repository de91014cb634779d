#pragma once
// A sprite (or a flat rectangle in `color` when it has none) on its RectTransform. A Filled
// image shows only `fillAmount` of itself, cut by `fillMethod` from `fillOrigin`.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/graphic.h"

namespace kx {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Origins (fillOrigin): Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom
  // left, 1 top left, 2 top right, 3 bottom right; Radial180 0 bottom, 1 left, 2 top, 3 right;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.

  /// Path below images/ ("ItemImage/Skill/Skill_Nino"); "" draws a flat rectangle.
  std::string sprite;
  /// "imageType" in documents (their "type" names the component).
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// 0 to 1; values outside are read as the nearest end (fill()).
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  /// fillAmount clamped to [0, 1].
  float fill() const;
  void SetFillAmount(float amount);
  /// True when the drawn part is cut by the fill (type Filled).
  bool isFilled() const { return type == Type::Filled; }
};

NLOHMANN_JSON_SERIALIZE_ENUM(Image::Type, {{Image::Type::Simple, "Simple"},
                                           {Image::Type::Sliced, "Sliced"},
                                           {Image::Type::Tiled, "Tiled"},
                                           {Image::Type::Filled, "Filled"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Image::FillMethod, {{Image::FillMethod::Horizontal, "Horizontal"},
                                                 {Image::FillMethod::Vertical, "Vertical"},
                                                 {Image::FillMethod::Radial90, "Radial90"},
                                                 {Image::FillMethod::Radial180, "Radial180"},
                                                 {Image::FillMethod::Radial360, "Radial360"}})

}  // namespace kx
