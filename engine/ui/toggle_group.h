#pragma once
// Keeps at most one of its toggles on: turning one on turns the others off. Without
// `allowSwitchOff` the toggle that is on cannot be clicked off.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kx {

class Toggle;

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;

  /// The active, enabled toggles of the group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  /// `on` was switched on: every other toggle goes off (with their listeners).
  void NotifyToggleOn(Toggle& on);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kx
