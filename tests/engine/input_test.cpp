/*
 * Checks input at three levels: touches, keys and mouse buttons pushed straight in, SDL events
 * turned into them by the translator, and JSON scripts that play actions by frame number. The
 * tests that run the engine follow one rhythm: push or schedule events, step the harness, then
 * read what Input shows for that frame. Pushed events become visible at the step, so reading
 * before it would show the previous frame. The script error tests need no harness, since parsing
 * alone must refuse a bad script.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_input.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

using kx::Input;
using kx::TouchPhase;

/// "id:phase@x,y" for every touch of this frame.
std::vector<std::string> TouchesNow() {
  std::vector<std::string> out;
  for (const kx::Touch& t : Input::touches()) {
    // Indexed by the value of the phase, so the order here must match the declaration of
    // TouchPhase.
    static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    out.push_back(std::to_string(t.fingerId) + ":" + kPhase[static_cast<int>(t.phase)] + "@" +
                  std::to_string(static_cast<int>(t.position.x)) + "," +
                  std::to_string(static_cast<int>(t.position.y)));
  }
  return out;
}

TEST(Input, TouchPhasesAcrossFramesAndAPressNeverLost) {
  kx::test::Harness h;
  kx::test::TouchDriver touch(h);
  // One row is one frame: push runs before the step, seen is the complete touch list after it, and
  // delta belongs to the first touch in that list.
  struct Frame {
    std::function<void()> push;
    std::vector<std::string> seen;
    kx::Vector2 delta;
  };
  const std::vector<Frame> frames = {
      {[&] {
         touch.Down({10, 20});
       },
       {"0:Began@10,20"},
       {}},
      {[] {}, {"0:Stationary@10,20"}, {}},
      {[&] {
         // Two moves in one frame merge into a single Moved at the last position. The delta spans
         // the whole frame: (30, 25) minus (10, 20) gives (20, 5).
         touch.Move({15, 20});
         touch.Move({30, 25});
       },
       {"0:Moved@30,25"},
       {20, 5}},
      {[&] {
         // Different fingers don't wait for each other: one ends and the other begins in the same
         // frame. The release is at the last known position, so its delta is zero.
         touch.Up({30, 25});
         touch.Down({500, 500}, 1);
       },
       {"0:Ended@30,25", "1:Began@500,500"},
       {}},
      // A press and release pushed together: Began now, Ended in the next frame.
      {[&] {
         touch.Down({7, 7}, 2);
         touch.Up({7, 7}, 2);
         // Finger 1 began in the frame before, so its cancel shows at once, while the release of
         // finger 2 has to wait.
         touch.Cancel(1);
       },
       {"1:Canceled@500,500", "2:Began@7,7"},
       {}},
      {[] {}, {"2:Ended@7,7"}, {}},
      {[] {}, {}, {}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    frames[i].push();
    h.Step();
    EXPECT_EQ(TouchesNow(), frames[i].seen);
    // GetTouch takes a place in the list, not a finger id: in the frame where finger 1 is
    // cancelled, index 0 is finger 1. An empty list has no first touch to ask for.
    if (!frames[i].seen.empty()) {
      EXPECT_EQ(Input::GetTouch(0).deltaPosition, frames[i].delta);
    }
    EXPECT_EQ(Input::touchCount(), static_cast<int>(frames[i].seen.size()));
  }
}

TEST(Input, KeysAndMouseButtonsGoDownAndUpOnce) {
  kx::test::Harness h;
  // Key names ignore case: "A" and "a" are the same key, which the release below depends on.
  Input::PushKey("A", true);
  Input::PushKey("a", false);  // same frame: the release waits one frame
  Input::PushMouseButton(0, true);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(kx::KeyCode::A));
  EXPECT_TRUE(Input::GetKey("a"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::anyKeyDown());
  h.Step();
  EXPECT_FALSE(Input::GetKeyDown("a"));
  EXPECT_TRUE(Input::GetKeyUp("a"));
  EXPECT_FALSE(Input::GetKey("a"));
  // No release was pushed for the button, so it stays held while its down edge lasts one frame
  // only.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::gyro().attitude, kx::GyroAttitude{});
}

// SDL counts y from the top of the window. The which field tells a real mouse from
// SDL_TOUCH_MOUSEID, the mark on mouse events that SDL makes from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Finger coordinates are fractions of the window, 0 to 1, not pixels as for the mouse. The default
// device is an arbitrary id that differs from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInput, MouseIsOneTouchAndAFingerNeverClicksTheMouse) {
  kx::test::Harness h;
  // The size fixes the numbers below: mouse y 50 becomes 500 - 50 = 450, and a finger at (0.5,
  // 0.25) lands on x 500 and y 500 - 125 = 375.
  kx::Screen::SetResolution(1000, 500);
  kx::SdlInputTranslator sdl;

  // The mouse: its own button, and touch 0 with y flipped.
  EXPECT_TRUE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)));
  // SDL also reports the mouse as a touch device; that copy must not count.
  sdl.Handle(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  h.Step();
  EXPECT_EQ(TouchesNow(), std::vector<std::string>{"0:Began@100,450"});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 120, 50));
  h.Step();
  EXPECT_EQ(TouchesNow(), std::vector<std::string>{"0:Ended@120,450"});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A finger, and the mouse events SDL makes up from it.
  sdl.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 125, SDL_TOUCH_MOUSEID));
  h.Step();
  EXPECT_EQ(TouchesNow(), std::vector<std::string>{"0:Began@500,375"});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Finger 42 is still down when 43 arrives, so id 0 is taken and 43 gets id 1. Its y of 1.0 is
  // the bottom edge, which flips to 0.
  sdl.Handle(Finger(SDL_FINGERDOWN, 43, 0.1f, 1.0f));  // a second finger gets the next id
  sdl.Handle(Finger(SDL_FINGERUP, 42, 0.5f, 0.25f));
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 500, 125, SDL_TOUCH_MOUSEID));
  h.Step();
  EXPECT_EQ(TouchesNow(), (std::vector<std::string>{"0:Ended@500,375", "1:Began@100,0"}));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  EXPECT_TRUE(sdl.Handle(key));
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(kx::KeyCode::Space));
}

TEST(InputScript, BadScriptsNameWhereTheFaultIs) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The large numbers are chosen to look valid once cut to 32 bits: 4294967296 would become finger
  // 0 and 4294967297 one frame. 1e39 fits a double but not a float, so the script check refuses
  // it, while 1e999 overflows a double and already fails as JSON.
  const Case cases[] = {
      {R"({})", "/: expected a list of actions"},
      {R"([ { "tap": [1, 2] } ])", "/0/frame: expected a frame number of 1 or more"},
      {R"([ { "frame": 1, "tap": [1, 2] }, { "frame": 2, "tap": [1] } ])",
       "/1/tap: expected [x, y] or an object path, found [1]"},
      {R"([ { "frame": 1, "tap": [1, 2], "key": "a" } ])",
       "/0: expected exactly one of tap, drag, key, text"},
      {R"([ { "frame": 1, "text": "" } ])", "/0/text: expected the text to type"},
      {R"([ { "frame": 1, "drag": { "from": [1, 2], "to": "A", "frames": 0 } } ])",
       "/0/drag/frames: expected a whole number of 1 or more"},
      // Numbers are range-checked before they are narrowed.
      {R"([ { "frame": 1, "tap": [1, 2], "finger": 4294967296 } ])", "/0/finger: expected 0 to 9"},
      {R"([ { "frame": 18446744073709551615, "tap": [1, 2] } ])",
       "/0/frame: expected a frame number of 1 or more"},
      {R"([ { "frame": 1, "key": "a", "frames": 4294967297 } ])",
       "/0/frames: expected a whole number of 1 or more"},
      {R"([ { "frame": 1, "tap": [1e39, 2] } ])",
       "/0/tap: expected [x, y] or an object path, found [1e+39, 2]"},
      {R"([ { "frame": 1, "tap": [1e999, 2] } ])",
       "/0/tap/0: not valid JSON: number overflow parsing '1e999'"},
      {R"([ { "frame": 1, "key": "spcae" } ])", "/0/key: unknown key name \"spcae\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(kx::InputScript::Parse(c.json, &error)) << c.json;
    EXPECT_EQ(error, c.error);
  }
}

TEST(InputScript, AnErrorQuotesOnlyABoundedPartOfADeepValue) {
  // With 200000 nested lists, code that recurses once per level could exhaust the stack. The
  // message shows four levels and then cuts off.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  std::string error;
  EXPECT_FALSE(kx::InputScript::Parse(R"([ { "frame": 1, "tap": )" + deep + " } ]", &error));
  EXPECT_EQ(error, "/0/tap: expected [x, y] or an object path, found [[[[...]]]]");

  // The wide counterpart: a flat list of nearly 3900 characters, which must be cut by length
  // because its depth is only one.
  std::string list = "[";
  for (int i = 0; i < 1000; ++i) list += (i ? "," : "") + std::to_string(i);
  list += "]";
  EXPECT_FALSE(kx::InputScript::Parse(R"([ { "frame": 1, "tap": )" + list + " } ]", &error));
  EXPECT_LT(error.size(), 160u);
  EXPECT_THAT(error, ::testing::EndsWith("..."));
}

TEST(InputScript, KeyNamesOfTheKeyboardAreAccepted) {
  for (const char* name : {"a", "7", "space", "return", "escape", "left", "left shift", "F1"}) {
    std::string error;
    // The name goes between the quotes unescaped, so the names listed above must not contain a
    // quote or a backslash.
    const std::string script = R"([ { "frame": 1, "key": ")" + std::string(name) + R"(" } ])";
    EXPECT_TRUE(kx::InputScript::Parse(script, &error)) << name << ": " << error;
  }
}

TEST(InputScript, DragKeyAndTextRunByFrame) {
  kx::test::Harness h;
  kx::test::TouchDriver touch(h);
  ASSERT_TRUE(touch.RunScript(R"([
    { "frame": 2, "drag": { "from": [0, 0], "to": [30, 60], "frames": 3 }, "finger": 1 },
    { "frame": 3, "key": "space", "frames": 2 },
    { "frame": 4, "text": "가b" }, { "frame": 4, "text": "c" } ])"));
  // Entry i of each list belongs to frame i + 1, because the first step runs frame 1.
  std::vector<std::vector<std::string>> seen;
  std::vector<bool> space;
  std::vector<std::string> typed;
  for (int i = 0; i < 7; ++i) {
    h.Step();
    seen.push_back(TouchesNow());
    space.push_back(Input::GetKey("space"));
    typed.push_back(Input::inputString());
  }
  using V = std::vector<std::string>;
  // The drag begins in frame 2 at its start, then covers a third of the way, (10, 20), in each of
  // 3 frames. The release comes one frame after the last move, in frame 6.
  EXPECT_EQ(seen, (std::vector<V>{{},
                                  {"1:Began@0,0"},
                                  {"1:Moved@10,20"},
                                  {"1:Moved@20,40"},
                                  {"1:Moved@30,60"},
                                  {"1:Ended@30,60"},
                                  {}}));
  // Held for 2 frames from frame 3, so it is down in frames 3 and 4 and up from frame 5.
  EXPECT_EQ(space, (std::vector<bool>{false, false, true, true, false, false, false}));
  // Typed text is seen in its frame only, in the order it was typed.
  EXPECT_EQ(typed, (std::vector<std::string>{"", "", "", "가bc", "", "", ""}));
}

}  // namespace
