#pragma once
// RichText: a label's text cut into runs of one colour, for drawing.
// Colour tags nest (<color=#FF0000>a<color=blue>b</color>c</color>); the other tags of our
// labels (<b>, <i>, <size=..>, <material=..>) are dropped from what is drawn; an unknown colour
// value keeps the colour it is inside of. Line breaks stay in the runs' text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace kx {

struct TextRun {
  std::string text;
  RenderColor color;
};

class RichText final {
 public:
  /// The runs of `text` drawn in `base` (tags' colours replace it; `base`'s alpha multiplies
  /// them). With `richText` false the whole text is one run, tags included.
  static std::vector<TextRun> Parse(std::string_view text, RenderColor base, bool richText);
};

}  // namespace kx
