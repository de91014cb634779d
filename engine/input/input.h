#pragma once
// What the player does this frame: touches, the mouse, keys and the gyroscope. The values are
// fixed at the start of each frame (the input system runs first in BeginFrame) and read the
// same for the whole frame.
//
// Sources (the window backend, scripted input, tests) push raw events with the Push* functions
// at any time; they take effect at the start of the next frame. A press and its release pushed
// for the same frame are spread over two frames, so that no press is lost: the press shows as
// Began (or "down") in one frame and the release as Ended ("up") in the next.
//
// Touches and the mouse are separate: the window backend turns the mouse into one touch as well,
// and the interface's event system listens to touches only, so nothing is ever clicked twice.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/input/gyroscope.h"
#include "engine/input/touch.h"

namespace kx {

/// The keys the game and its desktop build use; every other key is reachable by name.
enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
};

/// What a source reports of one finger.
enum class TouchAction { Down, Move, Up, Cancel };

class Input final {
 public:
  // --- touches ---------------------------------------------------------------------------
  static int touchCount();
  /// The i-th touch of this frame, in the order the fingers went down; a default Touch when out
  /// of range (logged).
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // --- mouse (0 left, 1 right, 2 middle) ----------------------------------------------------
  /// Screen pixels, origin bottom left.
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // --- keys: names are lower case ("a", "space", "escape", "left", "return") ----------------
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// A key or mouse button held / went down this frame.
  static bool anyKey();
  static bool anyKeyDown();
  /// The name of a key code ("a", "space", "left"); "" for None.
  static std::string KeyName(KeyCode key);

  // --- typed text -----------------------------------------------------------------------
  /// The text typed this frame (UTF-8, in order); empty when nothing was typed. Text fields
  /// read it; keys such as backspace and return stay keys.
  static const std::string& inputString();

  // --- gyroscope -------------------------------------------------------------------------
  static const Gyroscope& gyro();
  static void SetGyroEnabled(bool on);

  // --- sources ---------------------------------------------------------------------------
  /// A finger event; `fingerId` is the source's small id (0 for the mouse-as-touch). A Down for
  /// a finger already down, or a Move/Up/Cancel for one that is not, is ignored.
  static void PushTouch(int fingerId, TouchAction action, Vector2 position);
  static void PushMouseMove(Vector2 position);
  static void PushMouseButton(int button, bool down);
  /// Key by name (lower-cased here).
  static void PushKey(std::string_view name, bool down);
  /// Typed text (UTF-8), as a keyboard or an on-screen keyboard delivers it.
  static void PushText(std::string_view utf8);
  /// Takes effect with the next frame; a zero attitude reads as "no gyroscope".
  static void SetGyro(GyroAttitude attitude, Vector3 rotationRateUnbiased = {});

  /// Turns the pushed events into this frame's state. The input system calls it once at the
  /// start of every frame; tests never need to.
  static void BeginFrame();
  /// Forgets every touch, button, key and pending event (a new engine starts clean).
  static void Reset();
};

}  // namespace kx
