/*
 * Translates SDL events into Input's raw events, converting positions to pixels with the origin at
 * the bottom left. The left mouse button also drives a touch, whose id comes from the same pool as
 * real fingers, so mouseFinger_ and fingers_ must be kept in step with each Down, Up and Cancel.
 * Handle returns whether it dealt with the event.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace kx {

namespace {

/// Window points to screen pixels (a high-density window has more pixels than points).
Vector2 FromWindow(Uint32 windowId, int x, int y) {
  // Stays at 1 when the window is unknown or has no size, which also avoids dividing by zero. For
  // an 800x600 window on a 1600x1200 screen, the point (100, 50) becomes (200, 1100).
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) {
      scaleX = static_cast<float>(Screen::width()) / static_cast<float>(w);
      scaleY = static_cast<float>(Screen::height()) / static_cast<float>(h);
    }
  }
  return {static_cast<float>(x) * scaleX,
          static_cast<float>(Screen::height()) - static_cast<float>(y) * scaleY};
}

Vector2 FromNormalised(float x, float y) {
  const auto w = static_cast<float>(Screen::width());
  const auto h = static_cast<float>(Screen::height());
  // SDL gives finger positions from 0 to 1 with y pointing down: (0.25, 0.1) on a 1000x500 screen
  // becomes (250, 450).
  return {x * w, (1.0f - y) * h};
}

int OurButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

std::string KeyNameOf(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  // The cast matters for names with non-ASCII bytes, as tolower is undefined for negative values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

// Returns the lowest id not in use: with the mouse on 0 and fingers on 1 and 3, the next is 2. A
// mouseFinger_ of -1 matches no id.
int SdlInputTranslator::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = id == mouseFinger_;
    for (const auto& [sdl, ours] : fingers_) used = used || ours == id;
    if (!used) return id;
  }
}

bool SdlInputTranslator::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as mouse events; using these would count one finger twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vector2 p = FromWindow(e.motion.windowID, e.motion.x, e.motion.y);
      Input::PushMouseMove(p);
      if (mouseFinger_ >= 0) Input::PushTouch(mouseFinger_, TouchAction::Move, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = FromWindow(e.button.windowID, e.button.x, e.button.y);
      const int button = OurButton(e.button.button);
      // Pushed before the button, so the pointer is already in place when the click is read.
      Input::PushMouseMove(p);
      if (button >= 0) Input::PushMouseButton(button, down);
      if (button == 0) {
        if (down && mouseFinger_ < 0) {
          mouseFinger_ = FreeFingerId();
          Input::PushTouch(mouseFinger_, TouchAction::Down, p);
        } else if (!down && mouseFinger_ >= 0) {
          Input::PushTouch(mouseFinger_, TouchAction::Up, p);
          mouseFinger_ = -1;
        }
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case: touches that SDL makes from the mouse, which the mouse cases above
      // already handle.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const Vector2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      const std::int64_t sdlId = e.tfinger.fingerId;
      const auto found = fingers_.find(sdlId);
      if (e.type == SDL_FINGERDOWN) {
        if (found != fingers_.end()) return true;
        const int id = FreeFingerId();
        fingers_.emplace(sdlId, id);
        Input::PushTouch(id, TouchAction::Down, p);
      } else if (found != fingers_.end()) {
        const bool up = e.type == SDL_FINGERUP;
        Input::PushTouch(found->second, up ? TouchAction::Up : TouchAction::Move, p);
        // Frees the id for the next finger; this has to follow the push, which still reads it.
        if (up) fingers_.erase(found);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Drops auto-repeat, so a held key pushes a single press.
      if (e.key.repeat != 0) return true;
      Input::PushKey(KeyNameOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      return true;
    case SDL_TEXTINPUT:
      Input::PushText(e.text.text);
      return true;
    case SDL_WINDOWEVENT:
      // The window leaving focus cancels what is held, as a phone does when a call comes in.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (const auto& [sdl, ours] : fingers_) Input::PushTouch(ours, TouchAction::Cancel, {});
        // With the ids forgotten, a later motion or lift of these fingers finds no entry and
        // pushes nothing.
        fingers_.clear();
        if (mouseFinger_ >= 0) Input::PushTouch(mouseFinger_, TouchAction::Cancel, {});
        mouseFinger_ = -1;
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace kx
