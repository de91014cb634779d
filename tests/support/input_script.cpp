/*
 * Pushes touch events into the engine's input and steps the harness where a gesture needs a frame
 * between its events. Down, Move, Up and Cancel don't step, so the caller must do it; Tap and Drag
 * step for themselves, and TapObject turns a path into a point for Tap. RunScript pushes no touch:
 * it hands a parsed script to the current InputSystem, which must already exist.
 */
#include "tests/support/input_script.h"

#include <memory>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/object_screen_point.h"
#include "tests/support/harness.h"

namespace kx::test {

void TouchDriver::Down(Vector2 point, int finger) {
  Input::PushTouch(finger, TouchAction::Down, point);
}

void TouchDriver::Move(Vector2 point, int finger) {
  Input::PushTouch(finger, TouchAction::Move, point);
}

void TouchDriver::Up(Vector2 point, int finger) {
  Input::PushTouch(finger, TouchAction::Up, point);
}

void TouchDriver::Cancel(int finger) {
  Input::PushTouch(finger, TouchAction::Cancel, {});
}

void TouchDriver::Tap(Vector2 point, int finger) {
  Down(point, finger);
  harness_.Step();
  Up(point, finger);
  harness_.Step();
}

bool TouchDriver::TapObject(std::string_view path, int finger) {
  GameObject* object = harness_.Find(path);
  const std::optional<Vector2> point =
      object != nullptr ? ObjectScreenPoint::Of(*object) : std::nullopt;
  // Covers both a path without an object and an object without a screen point.
  if (!point) return false;
  Tap(*point, finger);
  return true;
}

void TouchDriver::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  Down(from, finger);
  harness_.Step();
  // Counting from 1 skips the start, already sent by Down, and ends exactly on `to`: with 10
  // steps, i = 1 gives 0.1 and i = 10 gives 1.
  for (int i = 1; i <= steps; ++i) {
    Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), finger);
    harness_.Step();
  }
  Up(to, finger);
  harness_.Step();
}

bool TouchDriver::RunScript(const std::string& json) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(json, &error);
  if (!script) {
    Debug::LogError("TouchDriver::RunScript: " + error);
    return false;
  }
  InputSystem::Current()->SetScript(std::make_unique<InputScript>(std::move(*script)));
  return true;
}

}  // namespace kx::test
