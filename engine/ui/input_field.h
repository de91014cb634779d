#pragma once
// A one-line text entry. A click on it (while interactable) gives it the focus; while focused it
// takes the text typed each frame (Input::inputString), clipped to `characterLimit`
// characters, removes the last character on backspace, and ends the edit on return or when a
// touch goes down outside it: onEndEdit then gets the text. The text shows on `textComponent`.
//
// The label and the field stay one value: code that writes the label's text (to empty an entry,
// say) sets the field's text with it, from the next Update on; SetText does so at once.
//
//   { "type": "InputField", "characterLimit": 12, "textComponent": { "ref": "Pop/Input/Text" },
//     "onEndEdit": [ { "target": { "ref": "Canvas" }, "method": "TitleUI.SetNickName" } ] }

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kx {

class Text;

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  std::string text;
  /// Most characters (code points) the field takes; 0 or below: no limit.
  int characterLimit = 0;
  Ref<Text> textComponent;
  /// Called with the text when an edit ends.
  UiEvent<std::string> onEndEdit;
  /// The calls a document bound to the end of an edit ("onEndEdit" in documents).
  std::vector<PersistentCall> onEndEditCalls;

  bool isFocused() const { return focused_; }
  /// Takes the focus (a click does the same).
  void ActivateInputField();
  /// Gives up the focus and ends the edit (onEndEdit); nothing when not focused.
  void DeactivateInputField();
  /// Sets the text (clipped to the limit) and shows it; no end-of-edit call.
  void SetText(std::string value);

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  std::string Clip(std::string value) const;
  void Show();

  bool focused_ = false;
  /// Focus taken this frame: the touch that gave it does not also end it.
  bool focusedThisFrame_ = false;
  /// What this field last wrote on its label.
  std::string shown_;
};

}  // namespace kx
