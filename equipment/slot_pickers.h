#pragma once
// What the slot buttons and the equip overlay share: the slot key in a button's name and the
// weapons page's busy guard.

#include <string>

namespace equipment {

/// The text between the first "_" of `name` and the next "_" or the end ("WeaponSlot_B2" and
/// "EquipSlot_B2_Big" give "B2"); "" for a name without "_".
std::string SlotKeyOf(const std::string& name);
/// True while the lobby's "WeaponsPage" runs an operation (its isProceeding); false outside the
/// lobby or without that page.
bool WeaponsPageBusy();

}  // namespace equipment
