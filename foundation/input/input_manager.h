#pragma once
// The input service (Core::INPUT()): once per frame it reduces the first touch to three flags
// and a screen position for the stage interface, which feeds them to the Joystick.
//
// Only a press that begins inside the active half of the screen counts: the left half, or the
// right half in the reversed layout (SetReverse, also reached through
// OptionData::SetJoystickReverse). A touch that began in the active half reports its moves and
// its end wherever it goes. A cancelled touch (the system took the finger away) reports a
// release, so the joystick it held lets go.
//
// Screen rectangles are in screen pixels, origin bottom left; the halves are taken once, at init.

#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/routine/routine.h"
#include "foundation/boot/kx_manager.h"

class InputManager final : public KxManager {
 public:
  kx::Rect leftHalfRect;
  kx::Rect rightHalfRect;
  /// The active half: a copy of the left or the right half.
  kx::Rect halfRect;
  /// This frame the first touch began inside the active half.
  bool isPressed = false;
  /// This frame the first touch moved.
  bool isDrag = false;
  /// This frame the first touch ended (or was cancelled).
  bool isRelease = false;
  bool isAnyKeyDown = false;
  /// This frame's position of the first touch, screen pixels; (0, 0) when there is none or it
  /// began outside the active half this frame.
  kx::Vector2 inputPosition;

  InputManager() = default;
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  /// Takes both halves from the screen size now, the left one active, and hands SetReverse to
  /// the option record; then the base init.
  kx::Routine InitManager() override;
  kx::Routine ManagerInitProcessing() override;

  /// The right half active when `set`, else the left half.
  void SetReverse(bool set);
  /// ClearInput then MobileInput (the per-frame step, for callers that want it by name).
  void GameInput();
  /// All flags false, position (0, 0).
  void ClearInput();
  /// Reads the first touch into the flags (see the header comment).
  void MobileInput();
  /// The mouse twin of MobileInput: button 0 for the finger.
  void PCInput();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool ownsReverseHook_ = false;
};
