/*
 * Registers Image and its document fields, and keeps the fill fraction between 0 and 1.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/component_registry.h"

namespace kx {

// Documents use "type" for the component's own type, so the image type is "imageType" there.
[[maybe_unused]] static const bool kImageRegistered = ComponentRegistry::Register<Image>(
    "Image", +[](ComponentFields<Image>& fields) {
      // The first three fields are inherited from Graphic; rendererAlpha is not listed, so this
      // list does not expose it to documents.
      fields.Add("color", &Image::color);
      fields.Add("raycastTarget", &Image::raycastTarget);
      fields.Add("material", &Image::material);
      fields.Add("sprite", &Image::sprite);
      fields.Add("imageType", &Image::type);
      fields.Add("fillMethod", &Image::fillMethod);
      fields.Add("fillOrigin", &Image::fillOrigin);
      fields.Add("fillAmount", &Image::fillAmount);
      fields.Add("fillClockwise", &Image::fillClockwise);
      fields.Add("preserveAspect", &Image::preserveAspect);
    });

float Image::fill() const {
  // Clamped on reading too, since fillAmount is public and can be set directly: 1.4 reads as 1.
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace kx
