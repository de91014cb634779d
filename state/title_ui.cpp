/*
 * Runs the title scene from its opening to the scene change. The opening sequence waits for the
 * core, then either loads the player record or shows the login popup. A login button starts a
 * sign-in and a coroutine that polls the server manager's flags, asks for a nickname where none
 * exists, and ends in the same load. Handlers and coroutines meet through flags such as loginClick
 * and nickClick, which also block double presses. When the touch area is called for, it replaces
 * the gauge.
 */
#include "state/title_ui.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/io/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/boot/helper.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/text/player_text.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"
#include "state/tiny_gage.h"
#include "state/title_load_screen.h"

KX_COMPONENT(TitleUI, objTouch, delayTime, canvasScaler, baseScreenRaio, objLoginPop, objLinkPop,
             objGuestWarningPop, objGuestLoginPop, objNickNamePop, objTermsPop,
             objTermsOfServiceCheck, objPrivacyPolicyCheck, objGoogleBt, objAppleBt, objFaceBookBt,
             objGuestBt, uiNick, uiNickErr, nickName, objMsg, objNickOkBt, objNotice, uiNotice,
             loginWaitSeconds, objTouchText);

KX_UI_METHOD(TitleUI, GoogleLogin);
KX_UI_METHOD(TitleUI, FaceBookLogin);
KX_UI_METHOD(TitleUI, GuestLogin);
KX_UI_METHOD(TitleUI, AppleLogin);
KX_UI_METHOD(TitleUI, ClosePop);
KX_UI_METHOD(TitleUI, SetNickName);
KX_UI_METHOD(TitleUI, TermsOfServiceClick);
KX_UI_METHOD(TitleUI, PrivacyPolicyClick);
KX_UI_METHOD(TitleUI, OpenTermsPop);
KX_UI_METHOD(TitleUI, CloseTermsPop);
KX_UI_METHOD(TitleUI, MoveToNextScene);
KX_UI_METHOD(TitleUI, GameUpdateLinkBtn);
KX_UI_METHOD(TitleUI, CloseGame);

kx::Ref<TitleUI> TitleUI::instance;

namespace {

void SetShown(const kx::Ref<kx::GameObject>& object, bool on) {
  if (kx::GameObject* o = object.Get()) o->SetActive(on);
}

// A missing object counts as hidden, so the consent handlers still record a consent when the check
// mark object is absent.
bool IsShown(const kx::Ref<kx::GameObject>& object) {
  const kx::GameObject* o = object.Get();
  return o != nullptr && o->activeSelf();
}

void SetInteractable(const kx::Ref<kx::GameObject>& object, bool on) {
  if (kx::GameObject* o = object.Get())
    if (kx::Button* button = o->GetComponent<kx::Button>()) button->interactable = on;
}

bool ServerMode() {
  const StateManager* state = Core::STATE();
  return state != nullptr && state->IsServerMode();
}

}  // namespace

// --- life -------------------------------------------------------------------------------------

void TitleUI::Awake() {
  // A later title does not take the slot while the first one lives; OnDestroy clears it only for
  // its owner.
  if (!instance) instance = kx::Ref<TitleUI>(this);
  SetShown(objTouch, false);
  SetShown(objLoginPop, false);
  SetShown(objGuestWarningPop, false);
  SetShown(objNickNamePop, false);
  // All four login buttons are hidden, then the Google one is shown again, so it alone is visible
  // at the start.
  SetShown(objGoogleBt, false);
  SetShown(objAppleBt, false);
  SetShown(objFaceBookBt, false);
  SetShown(objGuestBt, false);
  SetShown(objGoogleBt, true);
  SetShown(objNotice, false);
  loginClick = false;
  if (StateManager* state = Core::STATE())
    state->SetLoadScreen(std::make_unique<TitleLoadScreen>());
}

void TitleUI::Start() {
  StartRoutine(OpeningSequence());
}

void TitleUI::OnDestroy() {
  if (instance.Get() == this) instance = kx::Ref<TitleUI>();
}

void TitleUI::Update() {
  // A read that kept failing on the server's side is told to the player.
  const BackEndManager* bm = Core::BM();
  // The manager's flag stays set after the notice, so serverErrorShown_ keeps the text from being
  // set again every frame. LoginStep clears both for a new attempt.
  if (bm != nullptr && bm->bmServerError && !serverErrorShown_) {
    serverErrorShown_ = true;
    ShowNotice(bm->serverErrorText);
  }
  TellSaveFailure();
}

// Compares the count of failed writes with the one stored when the holder was made: with 2 stored,
// a count of 2 stays silent and 3 shows the notice. The text goes below the current notice, so a
// server error shown in the same frame is kept.
void TitleUI::TellSaveFailure() {
  StateManager* state = Core::STATE();
  if (state == nullptr || state->saveFailureTold ||
      kx::FailedAtomicWriteCount() <= state->saveFailuresBefore)
    return;
  state->saveFailureTold = true;
  const std::string text = PlayerText(kSaveUnwritableKey);
  ShowNotice(notice_.empty() ? text : notice_ + "\n\n" + text);
}

// Chooses the side the canvas scales by: height (1) on a screen wider than the design, width (0)
// on a narrower one. A 9 by 16 design gives 0.5625 and a 1080 by 2400 screen 0.45, so width is
// matched. Equal ratios leave the scaler as it is, and a zero design height is skipped because it
// is the divisor.
void TitleUI::FitCanvas() {
  if (!canvasScaler) canvasScaler = kx::Ref<kx::CanvasScaler>(GetComponent<kx::CanvasScaler>());
  kx::CanvasScaler* scaler = canvasScaler.Get();
  if (scaler == nullptr || baseScreenRaio.y == 0.0f) return;
  const float design = baseScreenRaio.x / baseScreenRaio.y;
  const float screen =
      static_cast<float>(kx::Screen::width()) / static_cast<float>(kx::Screen::height());
  if (design < screen)
    scaler->matchWidthOrHeight = 1.0f;
  else if (design > screen)
    scaler->matchWidthOrHeight = 0.0f;
}

kx::Routine TitleUI::OpeningSequence() {
  FitCanvas();
  if (!Helper::IsInternetAccess()) {
    kx::Debug::LogWarning("TitleUI: no network connection; the title stops here");
    co_return;
  }
  // Before the core is ready the state holder may be missing, which ServerMode would read as local
  // mode and PlayerData would answer by returning without a load.
  co_await kx::WaitUntil{[] { return Core::instance && Core::instance->isCoreReady; }};
  BackEndManager* bm = Core::BM();
  if (bm != nullptr) bm->GPGSInit();
  // Otherwise the sequence ends with the popup open, and a login button carries on through
  // LoginStep.
  if (!ServerMode() || (bm != nullptr && bm->bmLogIn && bm->hasNickName())) {
    co_await PlayerData();
    co_return;
  }
  SetShown(objLoginPop, true);
}

// --- login ----------------------------------------------------------------------------------

void TitleUI::GoogleLogin() {
  // Once set, loginClick is released only by LoginFailed, so no second attempt can start while one
  // runs or after it has succeeded.
  if (loginClick) return;
  BackEndManager* bm = Core::BM();
  if (bm == nullptr) return;
  loginClick = true;
  SetLoginButtonsInteractable(false);
  bm->GPGSLogin();
  StartRoutine(LoginStep());
}

void TitleUI::FaceBookLogin() {
  if (loginClick) return;
  BackEndManager* bm = Core::BM();
  if (bm == nullptr) return;
  loginClick = true;
  SetLoginButtonsInteractable(false);
  bm->FaceBookInit();
  StartRoutine(LoginStep());
}

void TitleUI::GuestLogin() {
  if (loginClick) return;
  BackEndManager* bm = Core::BM();
  if (bm == nullptr) return;
  kx::Debug::Log("GuestLogin");
  loginClick = true;
  SetLoginButtonsInteractable(false);
  bm->GuestLogin();
  StartRoutine(LoginStep());
}

void TitleUI::SetLoginButtonsInteractable(bool on) {
  SetInteractable(objGoogleBt, on);
  SetInteractable(objAppleBt, on);
  SetInteractable(objFaceBookBt, on);
  SetInteractable(objGuestBt, on);
}

// Puts the popup back to a state where the player can try again. The flag and the buttons must be
// released together, or a press would be impossible or ignored; the popup is shown again because
// LoginStep may have hidden it already.
void TitleUI::LoginFailed(const std::string& message) {
  kx::Debug::LogWarning("TitleUI: login did not complete: " + message);
  ShowNotice(message);
  loginClick = false;
  SetLoginButtonsInteractable(true);
  SetShown(objLoginPop, true);
}

kx::Routine TitleUI::LoginStep() {
  // One deadline covers both waits below: with 30 seconds allowed, a first wait of 20 leaves 10
  // for the second. Unscaled time keeps it running when the game's time scale is changed.
  const float deadline = kx::Time::unscaledTime() + loginWaitSeconds;
  const auto timedOut = [deadline] { return kx::Time::unscaledTime() >= deadline; };
  co_await kx::WaitUntil{[timedOut] {
    const BackEndManager* bm = Core::BM();
    return bm == nullptr || bm->bmLoginStepEnd || timedOut();
  }};
  // The game-services sign-in may end its step before its answer logs the player in.
  co_await kx::WaitUntil{[timedOut] {
    const BackEndManager* bm = Core::BM();
    return bm == nullptr || bm->bmLogIn || timedOut();
  }};
  BackEndManager* bm = Core::BM();
  // A timeout is seen here as bmLogIn still false; a login that arrives just at the deadline is
  // still accepted.
  if (bm == nullptr || !bm->bmLogIn) {
    LoginFailed(PlayerText(kLoginFailedKey));
    co_return;
  }
  SetShown(objLoginPop, false);
  // A new attempt: an error of an earlier one must not end this one, nor hide a new message.
  bm->bmServerError = false;
  serverErrorShown_ = false;
  bm->GetUserInDate();
  bm->GetUserEmail();
  // The read is answered at once; a failed one would never be answered again.
  if (!bm->bmGetUserIndate) {
    LoginFailed(bm->bmServerError ? bm->serverErrorText : PlayerText(kLoginFailedKey));
    co_return;
  }
  const bool firstLogin = bm->isFirstLogin();
  const bool hasNick = !firstLogin && bm->hasNickName();
  // Tested before either answer is used: a failed read taken for "no nickname" could lead an
  // existing account into the nickname step.
  if (bm->bmServerError) {
    LoginFailed(bm->serverErrorText);
    co_return;
  }
  if (firstLogin) {
    if (StateManager* state = Core::STATE()) state->isFirstLogin = true;
    // The state row is inserted only after the nickname is accepted, so a player who quits in the
    // popup has not had a row written here. The manager is fetched again afterwards because the
    // step spans many frames and also returns when the manager is gone.
    co_await NickNameStep();
    if ((bm = Core::BM()) == nullptr) co_return;
    bm->InsertUserState_Init();
    bm->UpdatetUserState("isFirstLogin", false);
    bm->UpdatetUserState("hasNickName", true);
  } else if (hasNick) {
    bm->GetUserNickName();
    bm->GetUserEmail();
  } else {
    // This account is not new but has no nickname, so the two flags are updated and no initial row
    // is inserted.
    co_await NickNameStep();
    if ((bm = Core::BM()) == nullptr) co_return;
    bm->UpdatetUserState("isFirstLogin", false);
    bm->UpdatetUserState("hasNickName", true);
  }
  co_await PlayerData();
}

// --- nickname -------------------------------------------------------------------------------

void TitleUI::SetNickOkInteractable(bool on) {
  SetInteractable(objNickOkBt, on);
}

// Sends the typed name and leaves the answer to NickNameStep. The callback flag must be cleared
// before the request: if the answer came during the call, clearing it afterwards would lose it and
// the step would wait forever.
void TitleUI::SetNickName() {
  if (nickClick) return;
  BackEndManager* bm = Core::BM();
  if (bm == nullptr) return;
  nickClick = true;
  SetNickOkInteractable(false);
  // Each request is answered once; the step reacts to that answer only.
  bm->nickCallback = false;
  bm->CreateNickName(uiNick ? uiNick->text : std::string());
}

// Repeats until the manager reports an empty error code, which means the name was accepted. A
// rejected name shows its message, empties the input and frees the OK button. If the manager
// disappears the step returns with the popup still open, so callers must check the manager
// themselves.
kx::Routine TitleUI::NickNameStep() {
  nickClear = false;
  if (kx::Text* err = uiNickErr.Get()) err->text.clear();
  SetShown(objNickNamePop, true);
  while (!nickClear) {
    co_await kx::WaitUntil{[this] {
      const BackEndManager* bm = Core::BM();
      // Asking for nickClick as well keeps a callback flag left from earlier from counting as an
      // answer before the player has pressed OK.
      return bm == nullptr || (nickClick && bm->nickCallback);
    }};
    const BackEndManager* bm = Core::BM();
    if (bm == nullptr) co_return;
    std::string error;
    if (bm->errCode.empty()) {
      nickClear = true;
    } else if (bm->errCode == "400") {
      error = PlayerText(kBadFormatKey);
    } else if (bm->errCode == "409") {
      error = PlayerText(kDuplicateKey);
    } else {
      kx::Debug::LogWarning("TitleUI: unexpected nickname answer " + bm->errCode);
      error = PlayerText(kNickFailedKey);
    }
    // Also runs on success, where the text is empty and so clears an earlier error.
    if (kx::Text* err = uiNickErr.Get()) err->text = error;
    if (nickClear) break;
    if (kx::Text* nick = uiNick.Get()) nick->text.clear();
    nickClick = false;
    SetNickOkInteractable(true);
  }
  SetShown(objNickNamePop, false);
}

// --- consent, gauge, touch area -----------------------------------------------------------

void TitleUI::TermsOfServiceClick() {
  if (IsShown(objTermsOfServiceCheck)) return;
  SetShown(objTermsOfServiceCheck, true);
  if (StateManager* state = Core::STATE()) state->user.firstExample.termsOfServiceCheck = true;
}

void TitleUI::PrivacyPolicyClick() {
  if (IsShown(objPrivacyPolicyCheck)) return;
  SetShown(objPrivacyPolicyCheck, true);
  if (StateManager* state = Core::STATE()) state->user.firstExample.privacyPolicyCheck = true;
}

void TitleUI::OpenTermsPop() {
  SetShown(objTermsPop, true);
}

void TitleUI::CloseTermsPop() {
  SetShown(objTermsPop, false);
}

void TitleUI::ClosePop() {
  SetShown(objLoginPop, false);
}

void TitleUI::SetTinyGage(bool set) {
  if (TinyGage* gauge = objMsg.Get()) gauge->gameObject()->SetActive(set);
}

void TitleUI::OpenTouchPad() {
  SetShown(objTouch, true);
  SetTinyGage(false);
}

// Opens the touch area one second later, and the gauge is hidden in that same step.
void TitleUI::ReadyTouchPad() {
  Invoke(
      "OpenTouchPad", [this] { OpenTouchPad(); }, 1.0f);
}

kx::Routine TitleUI::PlayerData() {
  StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  if (state->user.fillData) {
    // Loaded earlier in this run (the title opened again): loading again would replace the
    // record the game has been changing.
    ReadyTouchPad();
    co_return;
  }
  const kx::RoutineHandle load = state->StartRoutine(state->MakePlayerInfo());
  // The title only polls the handle while the holder runs the load; the holder is looked up again
  // after the wait.
  co_await kx::WaitUntil{[load] { return !load.running(); }};
  state = Core::STATE();
  if (state != nullptr && state->loadNotice != EPlayerLoadNotice::None) {
    ShowNotice(state->loadNoticeText);
    if (state->saveFailureTold) {
      // Told during the load: the load notice must not hide it.
      state->saveFailureTold = false;
      // TellSaveFailure returns at once while the flag is set, hence the reset above. It sets the
      // flag again and adds its text under the load notice.
      TellSaveFailure();
    }
  }
}

void TitleUI::MoveToNextScene() {
  SceneLoadingManager* loading = Core::LOADING();
  const StateManager* state = Core::STATE();
  const GameEngine* engine = GameEngine::instance.Get();
  if (loading == nullptr || state == nullptr) return;
  SetShown(objTouchText, false);
  // Started on the service, so the load outlives this scene.
  if (!state->user.firstExample.prolog_Tuto && engine != nullptr && engine->tutorialStart) {
    kx::Debug::Log("Title: open Prolog");
    loading->StartRoutine(loading->SceneLoadingWithAsync("Prolog"));
  } else {
    kx::Debug::Log("Title: open Lobby");
    loading->StartRoutine(loading->SceneLoadingWithAsyncUITitle("Lobby"));
  }
}

void TitleUI::GameUpdateLinkBtn() {
  kx::Debug::Log(std::string("Open store page ") + kStoreLink);
}

void TitleUI::CloseGame() {
  kx::Application::Quit();
}

// Replaces the current notice; an empty text hides the panel. The text is kept in notice_ so that
// TellSaveFailure can add to it.
void TitleUI::ShowNotice(const std::string& text) {
  notice_ = text;
  if (kx::Text* label = uiNotice.Get()) label->text = text;
  SetShown(objNotice, !text.empty());
}
