/*
 * The group readies its slot buttons when it wakes, switches the overlay parts together, and
 * forwards a chosen slot to the current weapons page.
 */
#include "equipment/equip_selecter_group.h"

#include "engine/core/component_registry.h"
#include "equipment/weapons_page.h"

KX_COMPONENT(EquipSelecterGroup, equipSelecters, objCancelFrame, objBtns, objEquipText, selectKey);

void EquipSelecterGroup::Awake() {
  // Emptied first so the list holds just the buttons found now.
  equipSelecters.clear();
  // The buttons may sit hidden, so they never wake by themselves: the group sets them up.
  for (EquipSelecter* selecter : gameObject()->GetComponentsInChildren<EquipSelecter>(true)) {
    selecter->SetUp();
    equipSelecters.emplace_back(selecter);
  }
  selectKey.clear();
}

void EquipSelecterGroup::EquipGroupSet(bool on) {
  for (const kx::Ref<kx::GameObject>& part : {objCancelFrame, objBtns, objEquipText})
    if (part) part->SetActive(on);
}

void EquipSelecterGroup::AllResetSelecters() {
  selectKey.clear();
  EquipGroupSet(false);
}

ETutoResult EquipSelecterGroup::EquipCheckRoutine(std::string slot) {
  WeaponsPage* page = WeaponsPage::instance.Get();
  // The page is looked up on each call, so none is kept here.
  return page != nullptr ? page->EquipCheck(std::move(slot)) : ETutoResult::Refused;
}
