/*
 * Passes each change of the toggle on to the ToggleSelecterGroup above, leaving the object's name
 * there and copying the toggle's state into isOn.
 */
#include "stage_ui/toggle_selecter.h"

#include "engine/core/component_registry.h"
#include "stage_ui/name_parts.h"
#include "stage_ui/toggle_selecter_group.h"

KX_COMPONENT(ToggleSelecter, toggle, slotKey, objBackground, objEnableMark, isOn);

void ToggleSelecter::Awake() {
  toggle = GetComponent<kx::Toggle>();
  if (toggle) {
    // The listener holds a Ref, so a change that comes after this component is gone does nothing.
    kx::Ref<ToggleSelecter> self(this);
    toggle->onValueChanged.AddListener([self](bool) {
      if (ToggleSelecter* selecter = self.Get()) selecter->GetSelectToggle();
    });
  }
  slotKey = stage_ui::NamePart(name(), 1);
}

void ToggleSelecter::GetSelectToggle() {
  kx::Transform* parent = transform()->parent();
  ToggleSelecterGroup* group =
      parent != nullptr ? parent->gameObject()->GetComponentInParent<ToggleSelecterGroup>()
                        : nullptr;
  if (group == nullptr) return;
  // Written on switching off too; the group's AnyOn check hides a stale name.
  group->selectKey = name();
  isOn = toggle && toggle->isOn;
}
