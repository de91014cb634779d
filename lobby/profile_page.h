#pragma once
// The profile pop-up: nickname, id and e-mail of the account, the nickname change, the account
// link, the terms and the question form. The texts come from the server account while logged
// in (without a login they keep their scene values); a nickname change the server accepts is
// shown as soon as its answer arrives.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class ProfilePage : public kx::Component {
 public:
  /// The settings key of the question form's address and the address used when it is unset.
  static constexpr const char* kQuestionUrlKey = "QuestionUrl";
  static constexpr const char* kDefaultQuestionUrl = "https://support.kxm-game.example/question";

  kx::Ref<kx::GameObject> objProfileFrame;
  kx::Ref<kx::Text> uiNickName;
  kx::Ref<kx::Text> uiIdCode;
  kx::Ref<kx::Text> uieMail;
  /// The account-link pop-up and its two sign-in buttons.
  kx::Ref<kx::GameObject> objLoginPop;
  kx::Ref<kx::GameObject> objGoogleSign;
  kx::Ref<kx::GameObject> objAppleSign;
  /// Nothing reads it.
  kx::Ref<kx::GameObject> objChangeToFederation;
  kx::Ref<kx::GameObject> objTerms;
  /// The field the new nickname is typed into (its change button passes it on); emptied once
  /// the change is made.
  kx::Ref<kx::InputField> uiNickInput;

  /// Run once by the lobby shell when the lobby is created.
  void Init();
  void ProfilePopUp();
  /// Also closed by the lobby tutorial.
  void ClosePop();
  void OpenFederationPop();
  void CloseFederationPop();
  void ChangeToFederationGoogle();
  void ChangeToFederationApple();
  void ChangeToFederationFaceBook();
  /// Asks the server to rename the account; the nickname text follows once it agreed.
  void ChangeNickName(std::string nick);
  /// The change button: ChangeNickName with the field's text (nothing when it is empty).
  void ChangeNickNameBtn();
  void OpenTerms();
  void CloseTerms();
  /// Opens the question form outside the game.
  void OpenQuestionBtn();

 protected:
  /// Shows the new nickname once the server's answer has set it.
  void Update() override;

 private:
  /// The account's texts from the server account, while logged in.
  void ShowAccount();

  std::string pendingNick_;
};
