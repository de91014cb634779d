/*
 * Registers the label's fields with the component registry; no logic lives here.
 */
#include "engine/ui/text.h"

#include "engine/core/component_registry.h"

namespace kx {

KX_COMPONENT(Text, color, raycastTarget, material, text, fontSize, alignment, supportRichText, font,
             lineSpacing);

}  // namespace kx
