#include "foundation/input/input_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "foundation/records/option_data.h"

KX_COMPONENT(InputManager);

kx::Routine InputManager::InitManager() {
  const float width = static_cast<float>(kx::Screen::width());
  const float height = static_cast<float>(kx::Screen::height());
  leftHalfRect = kx::Rect(0.0f, 0.0f, width * 0.5f, height);
  rightHalfRect = kx::Rect(width * 0.5f, 0.0f, width * 0.5f, height);
  halfRect = leftHalfRect;
  // The option record tells the chosen side through this hook; it holds a handle, so a hook
  // left behind by a destroyed service does nothing.
  kx::Ref<InputManager> self = this;
  OptionData::onJoystickReverse() = [self](bool set) {
    if (InputManager* input = self.Get()) input->SetReverse(set);
  };
  ownsReverseHook_ = true;
  co_await KxManager::InitManager();
}

kx::Routine InputManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

void InputManager::OnDestroy() {
  if (ownsReverseHook_) OptionData::onJoystickReverse() = nullptr;
}

void InputManager::SetReverse(bool set) {
  halfRect = set ? rightHalfRect : leftHalfRect;
}

void InputManager::Update() {
  ClearInput();
  MobileInput();
}

void InputManager::GameInput() {
  ClearInput();
  MobileInput();
}

void InputManager::ClearInput() {
  isPressed = false;
  isDrag = false;
  isRelease = false;
  inputPosition = kx::Vector2::zero();
}

void InputManager::MobileInput() {
  if (kx::Input::touchCount() <= 0) return;
  const kx::Touch touch = kx::Input::GetTouch(0);
  switch (touch.phase) {
    case kx::TouchPhase::Began:
      if (!halfRect.Contains(touch.position)) return;
      isPressed = true;
      break;
    case kx::TouchPhase::Moved:
      isDrag = true;
      break;
    case kx::TouchPhase::Ended:
    // A cancelled touch ends the press too; otherwise the joystick would stay held with no
    // finger on it until some later touch ended.
    case kx::TouchPhase::Canceled:
      isDrag = false;
      isRelease = true;
      break;
    case kx::TouchPhase::Stationary:
      break;
  }
  inputPosition = touch.position;
}

void InputManager::PCInput() {
  if (kx::Input::GetMouseButtonDown(0)) {
    if (!halfRect.Contains(kx::Input::mousePosition())) return;
    isPressed = true;
  }
  if (kx::Input::GetMouseButton(0)) isDrag = true;
  if (kx::Input::GetMouseButtonUp(0)) {
    isDrag = false;
    isRelease = true;
  }
  inputPosition = kx::Input::mousePosition();
}
