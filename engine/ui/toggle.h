#pragma once
// An on/off control: a click flips `isOn` (within a group, a click on the toggle that is on
// keeps it on unless the group allows all off). `graphic` (the check mark) is shown through its
// rendererAlpha while on.

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kx {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  /// Documents set it; code uses SetIsOn.
  bool isOn = true;
  Ref<Graphic> graphic;
  /// Documents set it; code uses SetGroup.
  Ref<ToggleGroup> group;
  /// Called with the new value whenever SetIsOn changes it.
  UiEvent<bool> onValueChanged;

  void SetIsOn(bool on);
  /// Changes the value without calling the listeners.
  void SetIsOnWithoutNotify(bool on);
  /// Moves the toggle into `group` (null: none); an on toggle turns the group's others off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic() const;
};

}  // namespace kx
