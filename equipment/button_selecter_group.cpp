/*
 * Keeps the lit slot buttons to a single key and remembers which button was used last. Clicks
 * arrive from the buttons through SetButtonSelecters, while the page lights a slot through
 * ManualSelectButton; both end in the button's own toggle.
 */
#include "equipment/button_selecter_group.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "equipment/slot_pickers.h"

KX_COMPONENT(ButtonSelecterGroup, buttonselecters, selectKey);

void ButtonSelecterGroup::Awake() {
  buttonselecters.clear();
  for (ButtonSelecter* selecter : gameObject()->GetComponentsInChildren<ButtonSelecter>(true))
    buttonselecters.emplace_back(selecter);
}

bool ButtonSelecterGroup::AnyOn() const {
  for (const kx::Ref<ButtonSelecter>& selecter : buttonselecters)
    if (selecter && selecter->isOn) return true;
  return false;
}

void ButtonSelecterGroup::ManualSelectButton(std::string slotKey) {
  for (const kx::Ref<ButtonSelecter>& selecter : buttonselecters) {
    if (!selecter || selecter->slotKey != slotKey) continue;
    // Lights, never toggles off: the page calls this for the weapon it just selected.
    if (selecter->isOn) selecter->ResetSelecter();
    selecter->GetSelectButtonWithItem();
    return;
  }
}

std::string ButtonSelecterGroup::GetSelectKey() const {
  // Switching a button off by click leaves selectKey set, so the lit state decides: after two
  // clicks on "WeaponSlot_B2" the field still holds that name, but the result is "".
  return AnyOn() ? selectKey : std::string();
}

void ButtonSelecterGroup::AllResetSelecters() {
  for (const kx::Ref<ButtonSelecter>& selecter : buttonselecters)
    if (selecter) selecter->ResetSelecter();
  selectKey.clear();
}

void ButtonSelecterGroup::SetButtonSelecters(std::string slotKey) {
  for (const kx::Ref<ButtonSelecter>& selecter : buttonselecters)
    if (selecter && selecter->slotKey != slotKey) selecter->ResetSelecter();
}

std::string ButtonSelecterGroup::GetSelectButton() const {
  return AnyOn() ? equipment::SlotKeyOf(name()) : std::string();
}
