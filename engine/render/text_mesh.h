#pragma once
// TextMesh: a label placed in the world (a countdown over a map tile), drawn in the world pass
// through every camera that sees its object's layer. The text is centred on the object, one line
// `characterSize` world units high, scaled with the object; no wrapping. "" draws nothing.

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/drawable.h"

namespace kx {

class TextMesh final : public Component, public Drawable {
 public:
  std::string text;
  /// Line height, world units at scale 1.
  float characterSize = 0.5f;
  Color color = Color::white();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void SubmitDraws(DrawList& list, const DrawContext& context) override;
};

}  // namespace kx
