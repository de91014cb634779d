/*
 * A click on a slot button climbs to the overlay's group, which passes the button's slot key on to
 * the weapons page.
 */
#include "equipment/equip_selecter.h"

#include "engine/core/component_registry.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/slot_pickers.h"

KX_COMPONENT(EquipSelecter, button, slotKey, objEnableMark);

void EquipSelecter::SetUp() {
  if (setUp_) return;  // one click listener, however often the overlay is rebuilt
  setUp_ = true;
  equipment::SetUpPicker(*this, &EquipSelecter::GetEquipButton);
}

void EquipSelecter::GetEquipButton() {
  if (equipment::WeaponsPageBusy()) return;
  // The search starts at the parent, so a button without one does nothing.
  const kx::Transform* parent = transform()->parent();
  EquipSelecterGroup* group = parent != nullptr
                                  ? parent->gameObject()->GetComponentInParent<EquipSelecterGroup>()
                                  : nullptr;
  if (group != nullptr) group->EquipCheckRoutine(slotKey);
}
