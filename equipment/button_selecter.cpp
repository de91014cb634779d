/*
 * Toggles one slot button and keeps its group and the weapons page in step. The parent group is
 * looked up at each use, and without one a click does nothing.
 */
#include "equipment/button_selecter.h"

#include "engine/core/component_registry.h"
#include "equipment/button_selecter_group.h"
#include "equipment/slot_pickers.h"
#include "equipment/weapons_page.h"

KX_COMPONENT(ButtonSelecter, button, slotKey, objEnableMark, objCheckMark, isOn);

void ButtonSelecter::Awake() {
  equipment::SetUpPicker(*this, &ButtonSelecter::GetSelectButton);
}

ButtonSelecterGroup* ButtonSelecter::Group() const {
  const kx::Transform* parent = transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponentInParent<ButtonSelecterGroup>()
                           : nullptr;
}

void ButtonSelecter::GetSelectButton() {
  if (equipment::WeaponsPageBusy() || Group() == nullptr) return;
  // Toggles first, so the page receives the new state of isOn.
  GetSelectButtonWithItem();
  // The weapons page selects the weapon of this slot (or clears the selection).
  if (WeaponsPage* page = WeaponsPage::instance.Get()) page->ManualSelectWeaponItem(slotKey, isOn);
}

void ButtonSelecter::GetSelectButtonWithItem() {
  ButtonSelecterGroup* group = Group();
  if (group == nullptr) return;
  // Buttons with this key are spared, so isOn still holds its old value and a second click turns
  // the button off.
  group->SetButtonSelecters(slotKey);
  group->selectKey = name();
  isOn = !isOn;
  if (objCheckMark) objCheckMark->SetActive(isOn);
}

void ButtonSelecter::ResetSelecter() {
  isOn = false;
  if (objCheckMark) objCheckMark->SetActive(false);
}
