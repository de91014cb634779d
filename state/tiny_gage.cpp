/*
 * Animates the shown percentage and then holds the title back until consent is given. One
 * coroutine does the work: it climbs toward the target the load sets, opens the terms popup if
 * either consent is missing, waits until the player record holds both, then closes the popup and
 * asks the title for its touch area. The wait reads the record itself, so the title's click
 * handlers release it just by setting the two flags.
 */
#include "state/tiny_gage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "state/state_manager.h"
#include "state/title_ui.h"

KX_COMPONENT(TinyGage, uiFillCircle, syncPercent, uiRatio);

kx::Ref<TinyGage> TinyGage::instance;

namespace {

/// Percent per second the shown value climbs.
constexpr float kClimbPerSecond = 100.0f;
/// Seconds between both consents and the touch area's countdown.
constexpr float kConsentSettleSeconds = 1.0f;

bool BothConsentsGiven() {
  const StateManager* state = Core::STATE();
  return state != nullptr && state->user.firstExample.termsOfServiceCheck &&
         state->user.firstExample.privacyPolicyCheck;
}

}  // namespace

void TinyGage::Awake() {
  if (!instance) instance = kx::Ref<TinyGage>(this);
  addPercent = 0.0f;
}

void TinyGage::OnDestroy() {
  if (instance.Get() == this) instance = kx::Ref<TinyGage>();
}

void TinyGage::StartSync() {
  StartRoutine(SyncUpdate());
}

void TinyGage::ShowPercent() {
  if (kx::Image* fill = uiFillCircle.Get()) fill->SetFillAmount(addPercent / 100.0f);
  if (kx::Text* label = uiRatio.Get())
    label->text = std::to_string(static_cast<int>(std::trunc(addPercent))) + "%";
}

kx::Routine TinyGage::SyncUpdate() {
  while (addPercent < 100.0f) {
    // The min keeps a step from passing the target: with 9.5 shown, a target of 10 and a 0.1 s
    // frame, the step of 10 would give 19.5, so 10 is shown. While the target stays below 100 the
    // loop keeps drawing and the consent step is not reached.
    if (addPercent < syncPercent)
      addPercent = std::min(addPercent + kClimbPerSecond * kx::Time::deltaTime(), syncPercent);
    ShowPercent();
    co_await kx::NextFrame{};
  }
  if (!BothConsentsGiven())
    if (TitleUI* title = TitleUI::instance.Get()) title->OpenTermsPop();
  co_await kx::WaitUntil{[] { return BothConsentsGiven(); }};
  co_await kx::WaitSeconds{kConsentSettleSeconds};
  if (StateManager* state = Core::STATE()) {
    const FirstExample& flags = state->user.firstExample;
    state->PushUserState("termsOfServiceCheck", flags.termsOfServiceCheck);
    state->PushUserState("privacyPolicyCheck", flags.privacyPolicyCheck);
  }
  if (TitleUI* title = TitleUI::instance.Get()) {
    title->CloseTermsPop();
    title->ReadyTouchPad();
  }
}
