/*
 * Keeps the text, its label and the placeholder in step and edits the text while focused. Update
 * takes over outside changes to the label first, then typed characters, Backspace, Return and
 * touches elsewhere. Show writes the result out and remembers it in shown_, which is how Update
 * tells a foreign write to the label from its own.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/text/utf8.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace kx {

[[maybe_unused]] static const bool kInputFieldRegistered = ComponentRegistry::Register<InputField>(
    "InputField", +[](ComponentFields<InputField>& fields) {
      fields.Add("interactable", &InputField::interactable);
      fields.Add("text", &InputField::text);
      fields.Add("characterLimit", &InputField::characterLimit);
      fields.Add("textComponent", &InputField::textComponent);
      fields.Add("placeholder", &InputField::placeholder);
      fields.Add("caretBlinkRate", &InputField::caretBlinkRate);
      fields.Add("caretWidth", &InputField::caretWidth);
      fields.Add("onEndEdit", &InputField::onEndEditCalls);
    });

std::string InputField::Clip(std::string value) const {
  // The limit counts characters, not bytes, and 0 or less means none. A limit of 4 cuts "größer"
  // to "größ", which is 6 bytes.
  if (characterLimit <= 0 || Utf8::CountChars(value) <= static_cast<std::size_t>(characterLimit))
    return value;
  return std::string(Utf8::TakeChars(value, static_cast<std::size_t>(characterLimit)));
}

void InputField::Show() {
  // Must compare before shown_ is overwritten; the caret stays lit after each change.
  if (focused_ && text != shown_) RestartBlink();
  shown_ = text;
  if (Text* label = textComponent.Get()) label->text = text;
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

void InputField::RestartBlink() {
  blinkStart_ = Time::unscaledTime();
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  // Without a positive rate the caret is steady. A rate of 0.5 gives a period of 2 seconds, lit
  // for the first.
  if (!(caretBlinkRate > 0.0f)) return true;
  const float period = 1.0f / caretBlinkRate;
  return std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5f;
}

void InputField::SetText(std::string value) {
  text = Clip(std::move(value));
  Show();
}

void InputField::Start() {
  // Brings text set before the start under the limit and onto the label.
  SetText(text);
}

void InputField::ActivateInputField() {
  if (focused_) return;
  focused_ = true;
  focusedThisFrame_ = true;
  RestartBlink();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Focus goes first, so a listener that calls this again returns at once.
  focused_ = false;
  // A copy, so onEndEdit gets the value as it was before onEndEditCalls ran.
  const std::string value = text;
  UiMethods::Invoke(onEndEditCalls);
  onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::Update() {
  // The label was written from outside: that is the field's value now.
  if (const Text* label = textComponent.Get(); label != nullptr && label->text != shown_)
    text = Clip(label->text);
  if (!focused_) {
    if (text != shown_) Show();
    return;
  }
  const bool justFocused = focusedThisFrame_;
  focusedThisFrame_ = false;
  if (!IsInteractable()) {
    // Ends the edit without notifying the end-edit listeners, as OnDisable does.
    focused_ = false;
    Show();
    return;
  }
  // The unsigned cast lets the bytes of multi-byte characters, 0x80 and above, through.
  std::string typed;
  for (char c : Input::inputString())
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed += c;  // no control characters
  if (!typed.empty()) text = Clip(text + typed);
  // Comes after typing, so it removes a character typed in the same frame. For "aé", bytes 61 C3
  // A9, it steps from A9 back to C3 and erases both.
  if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) {
    // Back over the continuation bytes to the start of the last character.
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    text.erase(last);
  }
  Show();
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    return;
  }
  // Touches are not checked in the first Update after focusing, so one that began in that frame
  // cannot end the edit at once.
  if (justFocused) return;
  const RectTransform* rect = gameObject()->GetComponent<RectTransform>();
  for (const Touch& touch : Input::touches()) {
    if (touch.phase != TouchPhase::Began) continue;
    if (rect == nullptr || !rect->screenRect().Contains(touch.position)) {
      DeactivateInputField();
      return;
    }
  }
}

void InputField::OnDisable() {
  focused_ = false;
  Selectable::OnDisable();
}

}  // namespace kx
