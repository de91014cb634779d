/*
 * Collects the toggles below on Awake and answers what is selected, asking the live toggles first,
 * so that a name left in selectKey counts only while one of them is on.
 */
#include "stage_ui/toggle_selecter_group.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "stage_ui/name_parts.h"

KX_COMPONENT(ToggleSelecterGroup, toggleSelecters, selectKey);

void ToggleSelecterGroup::Awake() {
  toggleSelecters.clear();
  for (ToggleSelecter* selecter : GetComponentsInChildren<ToggleSelecter>(true))
    toggleSelecters.emplace_back(selecter);
  selectKey.clear();
}

bool ToggleSelecterGroup::AnyOn() const {
  for (const kx::Ref<ToggleSelecter>& selecter : toggleSelecters)
    if (selecter && selecter->toggle && selecter->toggle->isOn) return true;
  return false;
}

void ToggleSelecterGroup::ManualSelectToggle(std::string slotKey) {
  for (const kx::Ref<ToggleSelecter>& selecter : toggleSelecters) {
    // Gone entries are skipped; when no key matches, nothing changes.
    if (!selecter || selecter->slotKey != slotKey) continue;
    if (selecter->toggle) selecter->toggle->SetIsOn(true);
    // Set here as well, so the flag is right even for a selecter that has no toggle.
    selecter->isOn = true;
    return;
  }
}

std::string ToggleSelecterGroup::GetSelectKey() const {
  return AnyOn() ? selectKey : "";
}

std::string ToggleSelecterGroup::GetSelectToggle() const {
  return AnyOn() ? stage_ui::NamePart(name(), 1) : std::string();
}
