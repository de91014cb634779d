#pragma once
// Turns SDL2 events into Input events; the input system hands every event the window's event
// pump reads to Handle.
//
// - The left mouse button and the mouse's motion while it is held become one touch (fingerId 0
//   unless a finger holds it); the mouse also keeps its own position and buttons.
// - Fingers (SDL_FINGER*) become touches with small fingerIds (the lowest free one).
// - SDL's mouse events synthesised from a finger (which == SDL_TOUCH_MOUSEID) and its touch
//   events synthesised from the mouse (touchId == SDL_MOUSE_TOUCHID) are dropped, so a finger
//   never also clicks with the mouse and the mouse never counts twice.
// - Keys go by their lower-cased SDL name ("a", "space", "left shift"); key repeats are dropped.
// - Typed text (SDL_TEXTINPUT) goes to Input::PushText.
// Screen points use Screen::width/height: y is flipped so that the origin is at the bottom left.

#include <cstdint>
#include <map>

union SDL_Event;

namespace kx {

class SdlInputTranslator final {
 public:
  SdlInputTranslator() = default;
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  /// True when the event was an input event (used or deliberately dropped).
  bool Handle(const SDL_Event& event);

 private:
  int FreeFingerId() const;

  /// SDL finger id -> our fingerId.
  std::map<std::int64_t, int> fingers_;
  /// Our fingerId of the mouse-as-touch while the left button is held, else -1.
  int mouseFinger_ = -1;
};

}  // namespace kx
