#pragma once
// Touches and keys for harness tests, fed through the engine's input like a player's:
//
//   kx::test::Harness h;
//   kx::test::TouchDriver touch(h);
//   touch.Tap({960, 540});                 // down in one frame, up in the next
//   touch.TapObject("Canvas/StartButton"); // at the centre of its rectangle
//   touch.Down({100, 100}); h.Step(); touch.Move({200, 100}); h.Step(); touch.Cancel(); h.Step();
//   touch.RunScript(R"([ { "frame": 5, "tap": [10, 10] } ])");   // scripted, by frame number
//
// Down / Move / Up / Cancel queue an event for the next frame; Tap and TapObject step the
// frames themselves.

#include <string>
#include <string_view>

#include "engine/core/vector2.h"

namespace kx::test {

class Harness;

class TouchDriver final {
 public:
  explicit TouchDriver(Harness& harness) : harness_(harness) {}
  TouchDriver(const TouchDriver&) = delete;
  TouchDriver& operator=(const TouchDriver&) = delete;

  void Down(Vector2 point, int finger = 0);
  void Move(Vector2 point, int finger = 0);
  void Up(Vector2 point, int finger = 0);
  /// Lifts the finger as cancelled, where it last was.
  void Cancel(int finger = 0);
  /// Down, one frame, up, one frame.
  void Tap(Vector2 point, int finger = 0);
  /// Taps the screen centre of the object at `path`; false (nothing stepped) when it has none.
  bool TapObject(std::string_view path, int finger = 0);
  /// Drags from `from` to `to` in `steps` moves, one frame each, then lifts (steps + 2 frames).
  void Drag(Vector2 from, Vector2 to, int steps = 10, int finger = 0);
  /// Installs a scripted input (InputScript format); false with the parse error logged.
  bool RunScript(const std::string& json);

 private:
  Harness& harness_;
};

}  // namespace kx::test
