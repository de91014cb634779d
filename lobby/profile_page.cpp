/*
 * Shows the logged-in account and passes nickname changes and account links to BackEndManager. A
 * rename has two halves: ChangeNickName stores the wanted name in pendingNick_ and sends it, then
 * Update compares that name with the manager's user_nickName until they match. An empty
 * pendingNick_ means no rename is waiting. The other buttons show or hide an object, or open the
 * question form.
 */
#include "lobby/profile_page.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/io/settings.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "state/back_end_manager.h"

KX_COMPONENT(ProfilePage, objProfileFrame, uiNickName, uiIdCode, uieMail, objLoginPop,
             objGoogleSign, objAppleSign, objChangeToFederation, objTerms, uiNickInput);

KX_UI_METHOD(ProfilePage, ProfilePopUp);
KX_UI_METHOD(ProfilePage, ClosePop);
KX_UI_METHOD(ProfilePage, OpenFederationPop);
KX_UI_METHOD(ProfilePage, CloseFederationPop);
KX_UI_METHOD(ProfilePage, ChangeToFederationGoogle);
KX_UI_METHOD(ProfilePage, ChangeToFederationApple);
KX_UI_METHOD(ProfilePage, ChangeToFederationFaceBook);
KX_UI_METHOD(ProfilePage, ChangeNickNameBtn);
KX_UI_METHOD(ProfilePage, OpenTerms);
KX_UI_METHOD(ProfilePage, CloseTerms);
KX_UI_METHOD(ProfilePage, OpenQuestionBtn);

namespace {

void SetShown(const kx::Ref<kx::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

BackEndManager* LoggedIn() {
  BackEndManager* bm = Core::BM();
  return bm != nullptr && bm->bmLogIn ? bm : nullptr;
}

}  // namespace

// Sets both sign-in buttons whatever the scene had: Google visible, Apple hidden.
void ProfilePage::Init() {
  SetShown(objGoogleSign, true);
  SetShown(objAppleSign, false);
  ShowAccount();
}

void ProfilePage::ShowAccount() {
  const BackEndManager* bm = LoggedIn();
  if (bm == nullptr) return;
  if (uiNickName) uiNickName->text = bm->user_nickName;
  if (uiIdCode) uiIdCode->text = bm->user_id;
  if (uieMail) uieMail->text = bm->user_email;
}

void ProfilePage::ProfilePopUp() {
  SetShown(objProfileFrame, true);
}
void ProfilePage::ClosePop() {
  SetShown(objProfileFrame, false);
}
void ProfilePage::OpenFederationPop() {
  SetShown(objLoginPop, true);
}
void ProfilePage::CloseFederationPop() {
  SetShown(objLoginPop, false);
}
void ProfilePage::OpenTerms() {
  SetShown(objTerms, true);
}
void ProfilePage::CloseTerms() {
  SetShown(objTerms, false);
}

void ProfilePage::ChangeToFederationGoogle() {
  if (BackEndManager* bm = Core::BM()) bm->ChangeToFederationGoogle();
  // The pop-up closes at once without looking at the outcome of the link, and also when there is
  // no manager.
  SetShown(objLoginPop, false);
}
void ProfilePage::ChangeToFederationApple() {
  if (BackEndManager* bm = Core::BM()) bm->ChangeToFederationApple();
  SetShown(objLoginPop, false);
}
void ProfilePage::ChangeToFederationFaceBook() {
  if (BackEndManager* bm = Core::BM()) bm->ChangeToFederationFaceBook();
  SetShown(objLoginPop, false);
}

void ProfilePage::ChangeNickName(std::string nick) {
  BackEndManager* bm = Core::BM();
  if (bm == nullptr) return;
  // Stored before the request, because the Update call below does nothing while it is empty. A
  // second rename sent before the first is answered replaces it, and only the later name is then
  // waited for.
  pendingNick_ = nick;
  bm->UpdateNickName(nick);
  Update();  // an answer given at once shows at once
}

void ProfilePage::ChangeNickNameBtn() {
  if (uiNickInput && !uiNickInput->text.empty()) ChangeNickName(uiNickInput->text);
}

void ProfilePage::Update() {
  if (pendingNick_.empty()) return;
  const BackEndManager* bm = Core::BM();
  // As long as the account's name differs, the rename counts as unanswered and the shown nickname
  // stays as it is.
  if (bm == nullptr || bm->user_nickName != pendingNick_) return;
  if (uiNickName) uiNickName->text = pendingNick_;
  // The field is emptied only if it still holds the name that was sent, so text typed while the
  // answer was on its way is kept.
  if (uiNickInput && uiNickInput->text == pendingNick_) uiNickInput->SetText("");
  // Ends the wait; without this the comparison would succeed every frame and keep emptying the
  // field whenever the same name was typed again.
  pendingNick_.clear();
}

void ProfilePage::OpenQuestionBtn() {
  kx::Application::OpenURL(kx::Settings::GetString(kQuestionUrlKey, kDefaultQuestionUrl));
}
