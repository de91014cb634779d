#pragma once
// The slot toggles of the weapon pick-up pop-up, collected from below when created.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "stage_ui/toggle_selecter.h"

class ToggleSelecterGroup final : public kx::Component {
 public:
  /// Every ToggleSelecter below, hidden ones included, in hierarchy order.
  std::vector<kx::Ref<ToggleSelecter>> toggleSelecters;
  /// The whole object name of the toggle reported last.
  std::string selectKey;

  /// Switches on the first toggle whose slot key is `slotKey`; the others are not touched.
  void ManualSelectToggle(std::string slotKey);
  /// selectKey while any toggle is on, else "".
  std::string GetSelectKey() const;
  void SelectToggle(std::string slotKey) { selectKey = std::move(slotKey); }
  /// While any toggle is on, the second "_"-separated part of this group's own object name;
  /// else "".
  std::string GetSelectToggle() const;
  const std::vector<kx::Ref<ToggleSelecter>>& GetToggleSelecters() const { return toggleSelecters; }

 protected:
  void Awake() override;

 private:
  bool AnyOn() const;
};
