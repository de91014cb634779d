#pragma once
// The weapons page's equip overlay: the slot buttons that ask where the selected weapon goes,
// with the cancel frame and the prompt text. Which buttons show is set by the page from the
// previewed body's slots.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "equipment/equip_selecter.h"
#include "lobby/tutorial_links.h"

class EquipSelecterGroup final : public kx::Component {
 public:
  /// Every EquipSelecter below, inactive ones included, in hierarchy order.
  std::vector<kx::Ref<EquipSelecter>> equipSelecters;
  kx::Ref<kx::GameObject> objCancelFrame;
  kx::Ref<kx::GameObject> objBtns;
  kx::Ref<kx::GameObject> objEquipText;
  /// "" and not otherwise used.
  std::string selectKey;

  /// Shows or hides the cancel frame, the buttons and the prompt together.
  void EquipGroupSet(bool on);
  /// selectKey "" and the three overlay parts hidden.
  void AllResetSelecters();
  /// Equips the weapons page's selected weapon on `slot` (WeaponsPage::EquipCheck); nothing
  /// (Refused) without a weapons page. The overlay buttons and the lobby tutorial call it.
  ETutoResult EquipCheckRoutine(std::string slot);

 protected:
  /// Collects and sets up the overlay buttons; selectKey "".
  void Awake() override;
};
