#pragma once
// The title screen's controller (scene "Title"). Unless the device has no network connection
// (then nothing more happens, in both modes) it logs the player in (server mode: the saved-token
// login of start-up, else the login pop-up with the game-services button), asks for a nickname
// when the account has none, runs the start-up load (StateManager::MakePlayerInfo) and shows the
// touch area that opens "Prolog" or "Lobby". In server mode the load drives the sync gauge
// (TinyGage), which asks for the consent before the touch area shows.
//
// A sign-in that does not log the player in within `loginWaitSeconds`, a failed account read,
// a server error or an unexpected nickname answer gives a message and lets the player try again:
// the title never stands still. A damaged player file (StateManager::loadNotice) is told too,
// and so, once, is a data folder that cannot be written.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/routine/routine.h"

namespace kx {
class CanvasScaler;
class Text;
}  // namespace kx

class TinyGage;

class TitleUI final : public kx::Component {
 public:
  // Localisation keys of the title's messages (PlayerText).
  static constexpr const char* kBadFormatKey = "Notice_NickBadFormat";
  static constexpr const char* kDuplicateKey = "Notice_NickDuplicate";
  static constexpr const char* kNickFailedKey = "Notice_NickFailed";
  static constexpr const char* kLoginFailedKey = "Notice_LoginFailed";
  static constexpr const char* kSaveUnwritableKey = "Notice_SaveUnwritable";
  /// The game's page in the app store (GameUpdateLinkBtn).
  static constexpr const char* kStoreLink = "market://details?id=com.kxm.game";

  /// The first title controller created; a destroyed one counts as empty.
  static kx::Ref<TitleUI> instance;

  // --- fields, in their order -----------------------------------------------------------------
  kx::Ref<kx::GameObject> objTouch;
  float delayTime = 2.0f;
  kx::Ref<kx::CanvasScaler> canvasScaler;
  kx::Vector2 baseScreenRaio;
  kx::Ref<kx::GameObject> objLoginPop;
  kx::Ref<kx::GameObject> objLinkPop;
  kx::Ref<kx::GameObject> objGuestWarningPop;
  kx::Ref<kx::GameObject> objGuestLoginPop;
  kx::Ref<kx::GameObject> objNickNamePop;
  kx::Ref<kx::GameObject> objTermsPop;
  kx::Ref<kx::GameObject> objTermsOfServiceCheck;
  kx::Ref<kx::GameObject> objPrivacyPolicyCheck;
  kx::Ref<kx::GameObject> objGoogleBt;
  kx::Ref<kx::GameObject> objAppleBt;
  kx::Ref<kx::GameObject> objFaceBookBt;
  kx::Ref<kx::GameObject> objGuestBt;
  /// The nickname entered (the label of the pop-up's text field).
  kx::Ref<kx::Text> uiNick;
  kx::Ref<kx::Text> uiNickErr;
  kx::Ref<kx::Text> nickName;
  kx::Ref<TinyGage> objMsg;
  bool loginClick = false;
  bool nickClick = false;
  bool nickClear = false;

  // --- added: messages and the guards' buttons --------------------------------------------------
  /// The nickname pop-up's confirm button (disabled while a request is under way).
  kx::Ref<kx::GameObject> objNickOkBt;
  /// A message line for the player (failed sign-in, server error, damaged save).
  kx::Ref<kx::GameObject> objNotice;
  kx::Ref<kx::Text> uiNotice;
  /// Real seconds a started sign-in may take to log the player in before the title lets the
  /// player try again.
  float loginWaitSeconds = 10.0f;
  /// The touch area's prompt; hidden once a touch opens the next scene, whose loading bar
  /// takes the bottom of the screen.
  kx::Ref<kx::GameObject> objTouchText;

  // --- bound to the buttons -------------------------------------------------------------------
  void GoogleLogin();
  void FaceBookLogin();
  void GuestLogin();
  void AppleLogin() {}
  void ClosePop();
  void SetNickName();
  void TermsOfServiceClick();
  void PrivacyPolicyClick();
  void OpenTermsPop();
  void CloseTermsPop();
  void SetTinyGage(bool set);
  void OpenTouchPad();
  /// OpenTouchPad one second later (a delayed call on this object).
  void ReadyTouchPad();
  /// "Prolog" while the prologue flag is unset and the tutorial switch is on, else "Lobby".
  void MoveToNextScene();
  void GameUpdateLinkBtn();
  void CloseGame();

  /// Starts the start-up load on the holder and waits for its end; then tells a load notice.
  kx::Routine PlayerData();

  /// The message shown to the player ("" when none).
  const std::string& notice() const { return notice_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  kx::Routine OpeningSequence();
  kx::Routine LoginStep();
  kx::Routine NickNameStep();
  void FitCanvas();
  /// Ends a login attempt that went nowhere: a message, the login pop-up and its button again.
  void LoginFailed(const std::string& message);
  void SetLoginButtonsInteractable(bool on);
  void SetNickOkInteractable(bool on);
  void ShowNotice(const std::string& text);
  /// Tells the player once per run that a save could not be written (beside any notice shown).
  void TellSaveFailure();

  std::string notice_;
  bool serverErrorShown_ = false;
};
