#pragma once
// One slot toggle of the weapon pick-up pop-up. Its object is named with a prefix, "_" and the
// slot key ("Slot_B1L1"); a change of the toggle reports it to the group above.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/toggle.h"

class ToggleSelecter final : public kx::Component {
 public:
  kx::Ref<kx::Toggle> toggle;
  /// The second "_"-separated part of the object's name.
  std::string slotKey;
  /// Shown while the preview body lacks the slot.
  kx::Ref<kx::GameObject> objBackground;
  /// Shown while it has it.
  kx::Ref<kx::GameObject> objEnableMark;
  bool isOn = false;

  /// The group above (if any) takes this toggle's whole object name as its selectKey; isOn
  /// follows the toggle.
  void GetSelectToggle();
  /// Nothing calls it.
  void SetIsOn(bool temp) { isOn = temp; }

 protected:
  /// Takes the toggle on its object, listens to its changes and reads the slot key.
  void Awake() override;
};
