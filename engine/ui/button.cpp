#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace kx {

KX_COMPONENT(Button, interactable);

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace kx
