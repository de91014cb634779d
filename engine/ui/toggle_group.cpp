/*
 * Turns the other registered toggles off when one goes on. Toggles join in OnEnable or SetGroup
 * and leave when disabled or regrouped. Switching off goes through each toggle's SetIsOn, so
 * listeners run inside the loops here.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/toggle.h"

namespace kx {

KX_COMPONENT(ToggleGroup, allowSwitchOff);

void ToggleGroup::Register(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t.Get() == nullptr; });
  for (const Ref<Toggle>& t : toggles_)
    if (t.Get() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) {
    return t.Get() == nullptr || t.Get() == &toggle;
  });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  // Iterates a copy because a listener may enable, disable or regroup toggles, which edits
  // toggles_ mid-loop.
  const std::vector<Ref<Toggle>> now = toggles_;
  for (const Ref<Toggle>& t : now)
    if (Toggle* other = t.Get(); other != nullptr && other != &on) other->SetIsOn(false);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* toggle = t.Get(); toggle != nullptr && toggle->isOn && toggle->isActiveAndEnabled())
      out.push_back(toggle);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  const std::vector<Ref<Toggle>> now = toggles_;
  // allowSwitchOff is not consulted, so this leaves none on even where a click could not.
  for (const Ref<Toggle>& t : now)
    if (Toggle* toggle = t.Get()) toggle->SetIsOn(false);
}

}  // namespace kx
