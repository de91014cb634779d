#pragma once
// The on-screen joystick of the stage interface: a knob (this component's own rectangle) and a
// ring. The stage interface feeds it every frame from InputManager's flags through the manual
// operations; the player's machine reads GetDir and GetMoveForce each physics step.
//
// Positions are anchored positions in the knob's parent rectangle. The knob and the ring are
// children of that parent, anchored at its pivot point, so a point converted into the parent's
// local space is an anchored position of both. Screen points are pixels, origin bottom left.
//
// Floating mode: a press anywhere takes the stick and places ring and knob under the finger;
// dragging further than `round` pulls the ring along. Fixed mode: only a press within 50 units
// of the knob takes it; the knob stays within `round` of the rest position, shifted by the
// press offset, and the ring does not move.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

class Joystick final : public kx::Component,
                       public kx::IPointerDownHandler,
                       public kx::IPointerUpHandler,
                       public kx::IDragHandler {
 public:
  /// A press nearer than this to the knob takes a fixed stick (canvas units).
  static constexpr float kFixedPressReach = 50.0f;
  /// A knob nearer than this to the ring's centre gives no force (canvas units).
  static constexpr float kDeadZone = 0.1f;

  /// The first joystick created; one destroyed with its stage counts as empty.
  static kx::Ref<Joystick> instance;

  bool IsJoyStick = false;
  /// Unit direction from the ring's centre to the knob; (0, 0) after a release.
  kx::Vector2 moveDir;
  /// The last value GetDir returned while held.
  kx::Vector3 realDir;
  /// The stick's radius (canvas units).
  float round = 100.0f;
  bool IsPressed = false;
  /// The knob's anchored position when the component was created.
  kx::Vector2 originPos;
  /// The rest position in use: originPos with x times reverseConst.
  kx::Vector2 useOriginPos;
  /// The last touch point in the parent's coordinates; (0, 0) after a release.
  kx::Vector2 inputPos;
  /// The knob: this component's own rectangle.
  kx::Ref<kx::RectTransform> rt;
  /// The interface camera object used to convert screen points (document-set; may be empty).
  kx::Ref<kx::GameObject> uiCamera;
  /// The ring image and the knob image (hidden and shown; the knob image is a child of the knob).
  kx::Ref<kx::GameObject> uiJoystickOut;
  kx::Ref<kx::GameObject> uiJoystickIn;
  /// The ring's rectangle (document-set).
  kx::Ref<kx::RectTransform> outsideRt;
  /// Set and cleared by the stage's pause; not read.
  bool GamePause = false;
  /// useOriginPos minus the press point, taken at each press; (0, 0) after a release.
  kx::Vector2 offset;
  bool isFixedStick = false;
  bool isReverse = false;
  int reverseConst = 1;

  Joystick() = default;
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  /// Fixed or floating mode and the mirrored layout: the rest position's x is negated when
  /// reversed; knob and ring go to the rest position and both images show.
  void SetJoystickOption(bool fix, bool reverse);
  /// The press, drag and release of the first touch, at screen point `p`.
  void OnPointerDownManual(kx::Vector2 p);
  void OnDragManual(kx::Vector2 p);
  /// Ignores its point: the stick lets go and goes back to rest (the images stay as they are).
  void OnPointerUpManual(kx::Vector2 p);
  /// The local point of the knob's parent rectangle under the screen point, as seen by
  /// uiCamera; (0, 0) when it cannot be mapped.
  kx::Vector2 ConvertScreenToAnchoredPos(kx::Vector3 p) const;
  static kx::Vector2 ConvertScreenToAnchoredPos(kx::Vector3 p, kx::RectTransform* parent,
                                                const kx::Object* camera);
  /// (moveDir, 0) while held (also kept in realDir); (0, 0, 0) otherwise.
  kx::Vector3 GetDir();
  /// 1 while held with the knob at least kDeadZone from the ring's centre; else 0.
  float GetMoveForce() const;
  /// Shows or hides the knob and ring images.
  void SetUIJoyStick(bool value);
  void SetGamePause(bool set) { GamePause = set; }

  // The interface's own pointer events on the knob do nothing: input arrives through the
  // manual operations above.
  void OnPointerDown(const kx::PointerEventData&) override {}
  void OnPointerUp(const kx::PointerEventData&) override {}
  void OnDrag(const kx::PointerEventData&) override {}

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  kx::Vector2 KnobPos() const;
  kx::Vector2 RingPos() const;
  void SetKnob(kx::Vector2 position);
  void SetRing(kx::Vector2 position);
};
