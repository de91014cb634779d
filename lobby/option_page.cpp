/*
 * Connects the option page's switches and buttons to the options record held by StateManager. A
 * handler reads its control or argument and writes the record through an OptionData setter; the
 * sound switches then pass the whole record to ApplySoundSwitches. In the other direction,
 * OnEnable and ControllerPopup set the controls from the record without raising their change
 * event, so showing a control never writes back. Without a StateManager the record is left alone,
 * but the pop-ups still open and close.
 */
#include "lobby/option_page.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/io/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/sound/sound_switches.h"
#include "state/google_ads_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(OptionPage, key, canvasGroup, checkMaker, objControllerPop, objMainLobby, objCreditPop,
             uiSoundToggles, uiHoldToggle, uiLeftReverseBtn, uiRightReverseBtn, blackMaterial);

KX_UI_METHOD(OptionPage, ControllerPopup);
KX_UI_METHOD(OptionPage, ControllerClose);
KX_UI_METHOD(OptionPage, SetBgmToggleValue);
KX_UI_METHOD(OptionPage, SetEffectToggleValue);
KX_UI_METHOD_ARG(OptionPage, SetJoystickReverseBtn, int);
KX_UI_METHOD(OptionPage, SetJoystickHoldToggleValue);
KX_UI_METHOD(OptionPage, CloseGame);
KX_UI_METHOD(OptionPage, OpenCafeLink);
KX_UI_METHOD(OptionPage, OpenCreditPop);
KX_UI_METHOD(OptionPage, CloseCreditPop);

namespace {

// Gives null both for an index past the list and for an empty reference, so callers need one test
// when the scene wires fewer toggles.
kx::Toggle* ToggleAt(const std::vector<kx::Ref<kx::Toggle>>& toggles, std::size_t i) {
  return i < toggles.size() ? toggles[i].Get() : nullptr;
}

// An image takes its material by name, and an empty name brings back the normal look. The true
// argument includes inactive children, so a hidden image does not reappear in the old state.
void SetDimmed(const kx::Ref<kx::Button>& button, const kx::Material& dark, bool dimmed) {
  if (!button) return;
  for (kx::Image* image : button->gameObject()->GetComponentsInChildren<kx::Image>(true))
    image->material = dimmed ? dark.name : std::string();
}

}  // namespace

void OptionPage::Awake() {
  PageSetUp();
  kx::Ref<OptionPage> self(this);
  const auto listen = [&self](kx::Toggle* toggle, void (OptionPage::*handler)()) {
    if (toggle == nullptr) return;
    // The listener holds a Ref and asks it for the page on each event, so a toggle flipped after
    // the page is destroyed does nothing. The event's bool is dropped because the handlers read
    // isOn from the toggle itself.
    toggle->onValueChanged.AddListener([self, handler](bool) {
      if (OptionPage* page = self.Get()) (page->*handler)();
    });
  };
  listen(ToggleAt(uiSoundToggles, 0), &OptionPage::SetBgmToggleValue);
  listen(ToggleAt(uiSoundToggles, 1), &OptionPage::SetEffectToggleValue);
  listen(uiHoldToggle.Get(), &OptionPage::SetJoystickHoldToggleValue);
}

void OptionPage::OnEnable() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  // A notifying set would run the listeners added in Awake and apply the sound again merely
  // because the page was shown. The hold toggle is not set here but in ControllerPopup.
  if (kx::Toggle* bgm = ToggleAt(uiSoundToggles, 0))
    bgm->SetIsOnWithoutNotify(state->userOption.bgmOn);
  if (kx::Toggle* sfx = ToggleAt(uiSoundToggles, 1))
    sfx->SetIsOnWithoutNotify(state->userOption.sfxOn);
}

void OptionPage::OpenPage() {
  if (objMainLobby) objMainLobby->SetActive(true);
}

void OptionPage::SetBgmToggleValue() {
  SetSoundSwitch(0, &OptionData::SetBgm);
}

void OptionPage::SetEffectToggleValue() {
  SetSoundSwitch(1, &OptionData::SetSfx);
}

// The index and the setter must be passed as a matching pair: 0 with SetBgm, 1 with SetSfx.
void OptionPage::SetSoundSwitch(std::size_t toggle, void (OptionData::*set)(bool)) {
  StateManager* state = Core::STATE();
  const kx::Toggle* control = ToggleAt(uiSoundToggles, toggle);
  if (state == nullptr || control == nullptr) return;
  (state->userOption.*set)(control->isOn);
  // Has to follow the setter, since it works from the record and would otherwise apply the old
  // value.
  ApplySoundSwitches(state->userOption);
}

void OptionPage::ControllerPopup() {
  const StateManager* state = Core::STATE();
  if (state != nullptr) {
    ShowJoystickSide(state->userOption.joystickReverse);
    if (uiHoldToggle) uiHoldToggle->SetIsOnWithoutNotify(state->userOption.joystickHold);
  }
  if (objControllerPop) objControllerPop->SetActive(true);
}

// One side is dark at a time: true dims the left button and restores the right one, false does the
// opposite.
void OptionPage::ShowJoystickSide(bool reverse) {
  SetDimmed(uiLeftReverseBtn, blackMaterial, reverse);
  SetDimmed(uiRightReverseBtn, blackMaterial, !reverse);
}

void OptionPage::SetJoystickReverseBtn(int type) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  // Type 1 gives false, so the right button is dimmed; type 2, or 0, gives true and dims the left.
  const bool reverse = type != 1;
  ShowJoystickSide(reverse);
  state->userOption.SetJoystickReverse(reverse);
}

void OptionPage::SetJoystickHoldToggleValue() {
  StateManager* state = Core::STATE();
  if (state == nullptr || !uiHoldToggle) return;
  state->userOption.SetJoystickHold(uiHoldToggle->isOn);
}

void OptionPage::ControllerClose() {
  // Saves the whole record, so sound switches flipped before the pop-up was opened reach the file
  // here too.
  if (const StateManager* state = Core::STATE()) SaveLoadData::SaveOptionData(state->userOption);
  if (objControllerPop) objControllerPop->SetActive(false);
}

void OptionPage::CloseGame() {
  if (GoogleAdsManager* ads = Core::ADS()) ads->CleanManager();
  kx::Application::Quit();
}

void OptionPage::OpenCafeLink() {
  kx::Application::OpenURL(kx::Settings::GetString(kCommunityUrlKey, kDefaultCommunityUrl));
}

void OptionPage::OpenCreditPop() {
  if (objCreditPop) objCreditPop->SetActive(true);
}

void OptionPage::CloseCreditPop() {
  if (objCreditPop) objCreditPop->SetActive(false);
}
