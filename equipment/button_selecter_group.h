#pragma once
// The weapons page's slot buttons, collected from below when created. selectKey is the whole
// object name of the button lit last ("WeaponSlot_B2"), "" after a reset.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "equipment/button_selecter.h"

class ButtonSelecterGroup final : public kx::Component {
 public:
  /// Every ButtonSelecter below, inactive ones included, in hierarchy order.
  std::vector<kx::Ref<ButtonSelecter>> buttonselecters;
  std::string selectKey;

  /// Lights the first button whose key is `slotKey` (as its click would, without the busy check
  /// and without telling the page). Nothing when no button has the key.
  void ManualSelectButton(std::string slotKey);
  /// selectKey while any button is lit, else "".
  std::string GetSelectKey() const;
  /// Every button unlit with its check mark hidden; selectKey "".
  void AllResetSelecters();
  /// Unlights (check mark hidden) every button whose key differs from `slotKey`.
  void SetButtonSelecters(std::string slotKey);
  /// Nothing calls these three.
  void SelectButton(std::string slotKey) { selectKey = std::move(slotKey); }
  /// While any button is lit, the text after the first "_" of this group's own object name;
  /// else "".
  std::string GetSelectButton() const;
  const std::vector<kx::Ref<ButtonSelecter>>& GetButtonSelecters() const { return buttonselecters; }

 protected:
  void Awake() override;

 private:
  bool AnyOn() const;
};
