#pragma once
// What the slot buttons and the equip overlay share: the slot key in a button's name and the
// weapons page's busy guard.

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace equipment {

/// The text between the first "_" of `name` and the next "_" or the end ("WeaponSlot_B2" and
/// "EquipSlot_B2_Big" give "B2"); "" for a name without "_".
std::string SlotKeyOf(const std::string& name);
/// True while the lobby's "WeaponsPage" runs an operation (its isProceeding); false outside the
/// lobby or without that page.
bool WeaponsPageBusy();

/// The picker button's set-up: its Button (on its own object), a click listener calling
/// `onClick` while the picker lives, and its slot key from its name.
template <class Picker>
void SetUpPicker(Picker& picker, void (Picker::*onClick)()) {
  picker.button = picker.template GetComponent<kx::Button>();
  if (kx::Button* button = picker.button.Get()) {
    kx::Ref<Picker> self(&picker);
    button->onClick.AddListener([self, onClick] {
      if (Picker* live = self.Get()) (live->*onClick)();
    });
  }
  picker.slotKey = SlotKeyOf(picker.name());
}

}  // namespace equipment
