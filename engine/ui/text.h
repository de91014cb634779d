#pragma once
// A label. With `supportRichText` the text may carry colour tags (<color=#RRGGBB>..</color>,
// <color=#RRGGBBAA>, <b>, <i>, <size=N>), which the render pass reads; `text` holds the tags
// as written.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/graphic.h"

namespace kx {

class Text final : public Graphic {
 public:
  /// Where the text sits in its rectangle.
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  std::string text;
  /// Line size in canvas units.
  int fontSize = 14;
  Anchor alignment = Anchor::UpperLeft;
  bool supportRichText = true;
  /// Font name; "" is the game's default (Korean-capable) font.
  std::string font;
  float lineSpacing = 1.0f;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Text::Anchor, {{Text::Anchor::UpperLeft, "UpperLeft"},
                                            {Text::Anchor::UpperCenter, "UpperCenter"},
                                            {Text::Anchor::UpperRight, "UpperRight"},
                                            {Text::Anchor::MiddleLeft, "MiddleLeft"},
                                            {Text::Anchor::MiddleCenter, "MiddleCenter"},
                                            {Text::Anchor::MiddleRight, "MiddleRight"},
                                            {Text::Anchor::LowerLeft, "LowerLeft"},
                                            {Text::Anchor::LowerCenter, "LowerCenter"},
                                            {Text::Anchor::LowerRight, "LowerRight"}})

}  // namespace kx
