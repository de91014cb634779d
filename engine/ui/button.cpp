#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace kx {

// Documents write the bound calls under "onClick", the name the listeners have in code.
[[maybe_unused]] static const bool kButtonRegistered = ComponentRegistry::Register<Button>(
    "Button", +[](ComponentFields<Button>& fields) {
      fields.Add("interactable", &Button::interactable);
      fields.Add("onClick", &Button::onClickCalls);
    });

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  UiMethods::Invoke(onClickCalls);
  onClick.Invoke();
}

}  // namespace kx
