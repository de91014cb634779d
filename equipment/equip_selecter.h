#pragma once
// One button of the weapons page's equip overlay, named with a prefix, "_" and the slot key
// ("EquipSlot_B2"): a click equips the selected weapon on that slot.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class EquipSelecter final : public kx::Component {
 public:
  kx::Ref<kx::Button> button;
  /// The text between the first "_" of the object's name and the next "_" or the end.
  std::string slotKey;
  /// Shown when the previewed body has the slot (set by the weapons page).
  kx::Ref<kx::GameObject> objEnableMark;

  /// Takes the button on its object, listens to its clicks and reads the slot key; run by the
  /// group when it is created.
  void SetUp();
  /// The click: ignored while the lobby's "WeaponsPage" is busy (isProceeding) or without a
  /// group above; else the group's EquipCheckRoutine(slotKey).
  void GetEquipButton();

 private:
  bool setUp_ = false;
};
