#pragma once
// A control that calls its onClick listeners when it is clicked while interactable.
//
//   button->onClick.AddListener([this] { OpenOptionPop(); });

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kx {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace kx
