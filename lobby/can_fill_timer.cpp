/*
 * Drives the can display and its refill clock from the player state. Start launches WaitCoreReady,
 * which waits for the services and then sets up the texts and the clock; from then on FixedUpdate
 * calls CheckRefill, which gets a verdict from CheckCanRefill and applies it to the record, the
 * stamp and the texts. canFillCheck says whether the clock runs, and canFillTime is a working copy
 * of the stored stamp, so UseCan and SyncCanTimer reload it before they switch the clock on.
 */
#include "lobby/can_fill_timer.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "state/state_manager.h"

KX_COMPONENT(CanFillTimer, uiCan, uiCanTimer, canFillTimeInterval);

kx::Ref<CanFillTimer> CanFillTimer::instance;

namespace {

constexpr const char* kFullText = "FULL";

void SetText(kx::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

}  // namespace

void CanFillTimer::Awake() {
  // An instance already set is kept, so a second timer does not take over.
  if (!instance) instance = this;
}

void CanFillTimer::Start() {
  canFillCheck = false;
  StartRoutine(WaitCoreReady());
}

kx::Routine CanFillTimer::WaitCoreReady() {
  co_await kx::WaitUntil{[] { return Core::instance && Core::instance->isCoreReady; }};
  StateManager* state = Core::STATE();
  if (state == nullptr) {
    kx::Debug::LogWarning("CanFillTimer: no player state; the can timer stays still");
    co_return;
  }
  SetCanText();
  if (state->user.can < state->user.maxCan) {
    canFillTime = state->timeRecord.canUtcTime;
    canFillCheck = true;
  } else {
    SetCanTimerText("");
  }
  // Set last, so FixedUpdate cannot check the clock before the stamp is loaded. Without a player
  // state this line is not reached and the timer stays idle.
  isReady = true;
}

void CanFillTimer::FixedUpdate() {
  if (isReady && canFillCheck) CheckRefill();
}

void CanFillTimer::CheckRefill() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  UserData& user = state->user;
  currentTime = StateManager::DeviceTimePlus9();
  const CanRefill step =
      CheckCanRefill(user.can, user.maxCan, canFillTime, currentTime, canFillTimeInterval);
  switch (step.check) {
    case CanCheck::Counting:
      if (step.stampChanged) {
        // A stamp in the future: the clock was set back; count from now.
        canFillTime = step.fillTime;
        state->SetTimeRecordCan(canFillTime);
      }
      SetCanTimerText(CanCountdownText(step.secondsLeft));
      // Returns instead of breaking: counting changes no cans, so the push at the end is skipped.
      return;
    case CanCheck::Refilled:
      user.can = step.can;
      canFillTime = step.fillTime;
      // The stamp has to move on with the cans; left behind, the same elapsed time would be paid
      // out again at the next check.
      state->SetTimeRecordCan(canFillTime);
      SetCanText();
      SetCanTimerText(CanCountdownText(step.secondsLeft));
      break;
    case CanCheck::Filled:
      user.can = step.can;
      // Stops the clock at a full stock; UseCan or SyncCanTimer starts it again.
      canFillCheck = false;
      user.canFull = true;
      SetCanText();
      SetCanTimerText("");
      break;
    case CanCheck::Idle:
      return;
  }
  state->PushAsset();
}

void CanFillTimer::UseCan(int value) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  if (state->SpendCan(value)) {
    // The spend restarted the stored stamp when it left a full stock; otherwise it is the one
    // the clock already counts from.
    canFillTime = state->timeRecord.canUtcTime;
    canFillCheck = true;
  }
  SetCanText();
}

void CanFillTimer::SyncCanTimer() {
  SetCanText();
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  if (state->user.can >= state->user.maxCan) {
    SetCanTimerText("");
    canFillCheck = false;
  } else {
    canFillTime = state->timeRecord.canUtcTime;
    canFillCheck = true;
  }
}

void CanFillTimer::SetCanText() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  SetText(uiCan.Get(),
          std::to_string(state->user.can) + " / " + std::to_string(state->user.maxCan));
}

void CanFillTimer::SetCanTimerText(std::string time) {
  SetText(uiCanTimer.Get(), time.empty() ? std::string(kFullText) : std::move(time));
}

void CanFillTimer::SetCanFillTime(kx::DateTime time) {
  canFillTime = time;
}
