#pragma once
// A one-line text entry. A click on it (while interactable) gives it the focus; while focused it
// takes the text typed each frame (Input::inputString), clipped to `characterLimit`
// characters, removes the last character on backspace, and ends the edit on return or when a
// touch goes down outside it: onEndEdit then gets the text. The text shows on `textComponent`.
//
// The label and the field stay one value: code that writes the label's text (to empty an entry,
// say) sets the field's text with it, from the next Update on; SetText does so at once.
//
// While the text is empty the `placeholder` graphic is enabled (a grey hint, say), otherwise it is
// disabled. While focused a caret blinks after the last character of the label (the render pass
// draws it, see caretVisible()); it blinks on unscaled time, so a paused game still shows where
// typing goes, and it stays lit for a moment after each change.
//
//   { "type": "InputField", "characterLimit": 12, "textComponent": { "ref": "Pop/Input/Text" },
//     "placeholder": { "ref": "Pop/Input/Placeholder" }, "caretWidth": 4,
//     "onEndEdit": [ { "target": { "ref": "Canvas" }, "method": "TitleUI.SetNickName" } ] }

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kx {

class Graphic;
class Text;

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  std::string text;
  /// Most characters (code points) the field takes; 0 or below: no limit.
  int characterLimit = 0;
  Ref<Text> textComponent;
  /// Shown while the text is empty; may be empty.
  Ref<Graphic> placeholder;
  /// Blinks per second (on and off once each); 0 or below: the caret does not blink.
  float caretBlinkRate = 0.85f;
  /// The caret's width in canvas units (scaled with the label, as its font size is).
  float caretWidth = 2.0f;
  /// Called with the text when an edit ends.
  UiEvent<std::string> onEndEdit;
  /// The calls a document bound to the end of an edit ("onEndEdit" in documents).
  std::vector<PersistentCall> onEndEditCalls;

  bool isFocused() const { return focused_; }
  /// True while focused and in the lit half of a blink (unscaled time since the focus or the
  /// last change of the text).
  bool caretVisible() const;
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
  /// Starts a blink period lit (at the focus and after each change).
  void RestartBlink();

  bool focused_ = false;
  /// Focus taken this frame: the touch that gave it does not also end it.
  bool focusedThisFrame_ = false;
  /// What this field last wrote on its label.
  std::string shown_;
  /// Unscaled time at which the current blink started.
  float blinkStart_ = 0.0f;
};

}  // namespace kx
