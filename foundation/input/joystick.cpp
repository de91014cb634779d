/*
 * Turns press, drag and release points into a knob position, a direction and an on/off force. Each
 * screen point is first converted to the knob's parent space, then moves the knob and, in floating
 * mode, the ring. FixedUpdate derives moveDir from the gap between the two, and GetDir and
 * GetMoveForce report it while IsPressed holds. SetJoystickOption sets the rest position that a
 * release returns to.
 */
#include "foundation/input/joystick.h"

#include "engine/core/component_registry.h"
#include "engine/ui/rect_transform_utility.h"

KX_COMPONENT(Joystick, round, uiCamera, uiJoystickOut, uiJoystickIn, outsideRt, isFixedStick,
             isReverse);

kx::Ref<Joystick> Joystick::instance;

namespace {

void Show(const kx::Ref<kx::GameObject>& object, bool on) {
  if (kx::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void Joystick::Awake() {
  // The first live joystick keeps the slot; once it is destroyed the handle reads null and the
  // next one created takes over.
  if (instance.Get() == nullptr) instance = this;
  rt = dynamic_cast<kx::RectTransform*>(transform());
  originPos = useOriginPos = KnobPos();
  Show(uiJoystickOut, false);
  Show(uiJoystickIn, false);
}

kx::Vector2 Joystick::KnobPos() const {
  const kx::RectTransform* knob = rt.Get();
  return knob != nullptr ? knob->anchoredPosition : kx::Vector2::zero();
}

kx::Vector2 Joystick::RingPos() const {
  const kx::RectTransform* ring = outsideRt.Get();
  return ring != nullptr ? ring->anchoredPosition : kx::Vector2::zero();
}

void Joystick::SetKnob(kx::Vector2 position) {
  if (kx::RectTransform* knob = rt.Get()) knob->anchoredPosition = position;
}

void Joystick::SetRing(kx::Vector2 position) {
  if (kx::RectTransform* ring = outsideRt.Get()) ring->anchoredPosition = position;
}

void Joystick::SetJoystickOption(bool fix, bool reverse) {
  isFixedStick = fix;
  isReverse = reverse;
  reverseConst = reverse ? -1 : 1;
  // Computed from originPos, not from the current rest position, so repeated calls do not flip it
  // back: x = -300 reversed gives 300 each time.
  useOriginPos.x = originPos.x * static_cast<float>(reverseConst);
  useOriginPos.y = originPos.y;
  SetKnob(useOriginPos);
  SetRing(useOriginPos);
  SetUIJoyStick(true);
}

void Joystick::OnPointerDownManual(kx::Vector2 p) {
  inputPos = ConvertScreenToAnchoredPos(kx::Vector3(p));
  offset = useOriginPos - inputPos;
  if (!isFixedStick) {
    IsPressed = true;
    SetRing(inputPos);
    SetKnob(inputPos);
    SetUIJoyStick(true);
    return;
  }
  // A press out of reach leaves IsPressed as it was, although inputPos and offset have already
  // changed.
  if (kx::Vector2::Distance(KnobPos(), inputPos) < kFixedPressReach) IsPressed = true;
}

void Joystick::OnDragManual(kx::Vector2 p) {
  if (!IsPressed) return;
  inputPos = ConvertScreenToAnchoredPos(kx::Vector3(p));
  if (isFixedStick) {
    kx::Vector2 knob = inputPos + offset;
    // The offset keeps the knob from jumping to the finger. With rest (0, 0), round 100 and a
    // press at (30, 0), offset is (-30, 0): a drag to (60, 0) puts the knob at (30, 0), and one to
    // (130, 0) is clamped to (100, 0), then shifted to (70, 0).
    if (kx::Vector2::Distance(inputPos, useOriginPos) > round)
      knob = useOriginPos + (inputPos - useOriginPos).normalized() * round + offset;
    SetKnob(knob);
    return;
  }
  SetKnob(inputPos);
  const kx::Vector2 ring = RingPos();
  // The ring trails the finger at distance round: with the ring at (0, 0), round 100 and a drag to
  // (150, 0), it moves to (50, 0).
  if (kx::Vector2::Distance(inputPos, ring) > round)
    SetRing(inputPos - (inputPos - ring).normalized() * round);
}

void Joystick::OnPointerUpManual(kx::Vector2 /*p*/) {
  moveDir = inputPos = offset = kx::Vector2::zero();
  IsPressed = false;
  SetKnob(useOriginPos);
  SetRing(useOriginPos);
}

void Joystick::FixedUpdate() {
  if (!IsPressed) return;
  const kx::Vector2 fromRing = KnobPos() - RingPos();
  // Inside the dead zone moveDir keeps its last value, so GetDir can still return a direction
  // while GetMoveForce gives 0.
  if (fromRing.magnitude() >= kDeadZone) moveDir = fromRing.normalized();
}

kx::Vector2 Joystick::ConvertScreenToAnchoredPos(kx::Vector3 p) const {
  const kx::RectTransform* knob = rt.Get();
  return ConvertScreenToAnchoredPos(p, knob != nullptr ? knob->parentRect() : nullptr,
                                    uiCamera.Get());
}

kx::Vector2 Joystick::ConvertScreenToAnchoredPos(kx::Vector3 p, kx::RectTransform* parent,
                                                 const kx::Object* camera) {
  kx::Vector2 local;
  // A missing parent and a failed conversion both yield (0, 0), which callers cannot tell from a
  // real point there.
  if (parent == nullptr || !kx::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               parent, {p.x, p.y}, camera, &local))
    return kx::Vector2::zero();
  return local;
}

kx::Vector3 Joystick::GetDir() {
  if (!IsPressed) return {};
  realDir = kx::Vector3(moveDir.x, moveDir.y, 0.0f);
  return realDir;
}

float Joystick::GetMoveForce() const {
  if (!IsPressed) return 0.0f;
  return kx::Vector2::Distance(KnobPos(), RingPos()) < kDeadZone ? 0.0f : 1.0f;
}

void Joystick::SetUIJoyStick(bool value) {
  Show(uiJoystickOut, value);
  Show(uiJoystickIn, value);
}
