#pragma once
// One slot button of the weapons page. Its object is named with a prefix, "_" and the slot key
// ("WeaponSlot_B2"); a click lights it (a second click unlights it), unlights the buttons of
// other keys and selects the weapon of that slot on the page.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class ButtonSelecterGroup;

class ButtonSelecter final : public kx::Component {
 public:
  kx::Ref<kx::Button> button;
  /// The text between the first "_" of the object's name and the next "_" or the end.
  std::string slotKey;
  /// Shown when the previewed body has the slot (set by the weapons page).
  kx::Ref<kx::GameObject> objEnableMark;
  /// Shown while the button is lit.
  kx::Ref<kx::GameObject> objCheckMark;
  bool isOn = false;

  /// The click: ignored while the lobby's "WeaponsPage" is busy (isProceeding) or without a
  /// group above; else GetSelectButtonWithItem, then the page's
  /// ManualSelectWeaponItem(slotKey, isOn) when the weapons page exists.
  void GetSelectButton();
  /// The group unlights the buttons of other keys, takes this object's name as its selectKey,
  /// and this button toggles isOn with its check mark. Nothing without a group above.
  void GetSelectButtonWithItem();
  /// Unlit, check mark hidden.
  void ResetSelecter();

 protected:
  /// Takes the button on its object, listens to its clicks and reads the slot key.
  void Awake() override;

 private:
  ButtonSelecterGroup* Group() const;
};
