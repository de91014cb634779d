#pragma once
// A control that calls its onClick listeners when it is clicked while interactable.
//
//   button->onClick.AddListener([this] { OpenOptionPop(); });
//
// Documents bind calls under "onClick" (persistent_call.h); they run before the listeners.

#include <vector>

#include "engine/ui/persistent_call.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kx {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  /// The calls a document bound to the click ("onClick" in documents).
  std::vector<PersistentCall> onClickCalls;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace kx
