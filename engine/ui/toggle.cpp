/*
 * Switches a toggle's value and keeps its check mark and group in step. Clicks and both setters
 * end in Set, while OnEnable applies values that were written straight to the fields.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace kx {

KX_COMPONENT(Toggle, interactable, isOn, graphic, group);

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) {
    g->Register(*this);
    if (isOn) g->NotifyToggleOn(*this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (ToggleGroup* old = group.Get()) old->Unregister(*this);
  group = newGroup;
  // An inactive toggle joins later, in OnEnable.
  if (newGroup != nullptr && isActiveAndEnabled()) {
    newGroup->Register(*this);
    if (isOn) newGroup->NotifyToggleOn(*this);
  }
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  // Ends early on an unchanged value, so no listener hears a repeat.
  if (isOn == on) return;
  isOn = on;
  ShowGraphic();
  // The group's other toggles go off first, and their listeners run even when notify is false
  // here.
  if (on && isActiveAndEnabled())
    if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() const {
  if (Graphic* g = graphic.Get()) g->rendererAlpha = isOn ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  const ToggleGroup* g = group.Get();
  if (isOn && g != nullptr && !g->allowSwitchOff) return;
  SetIsOn(!isOn);
}

}  // namespace kx
