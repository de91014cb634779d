// The profile pop-up of the shipped lobby: opened from the main page, its account-link and terms
// pop-ups, the question form's address; without a login the texts keep the scene's values, with
// one they show the server account, and a nickname change the server accepts is shown as soon as
// its answer arrives (a refused one changes nothing).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/ui/input_field.h"
#include "lobby/lobby_ui.h"
#include "lobby/profile_page.h"
#include "services/fault_injector.h"
#include "tests/lobby/lobby_scene_fixture.h"
#include "tests/state/title_fixture.h"

namespace {

const std::string kHolder = "Lobby/Popups/ProfilePage";
const std::string kFrame = kHolder + "/ProfileFrame";
const std::string kContent = kFrame + "/Panel/Content";
const std::string kLogin = kHolder + "/LoginPop";
const std::string kTerms = kHolder + "/Terms";

class LocalProfile : public lobby_test::LobbySceneTest {};

TEST_F(LocalProfile, ThePopUpsOpenAndCloseAndTheTextsKeepTheScenesValues) {
  LoadLobby();
  EXPECT_FALSE(Shown(kFrame));
  Tap("Lobby/Pages/MainLobby/Content/ProfileBtn");
  ASSERT_TRUE(Shown(kFrame));
  EXPECT_EQ(TextAt(kContent + "/NickName"), "게스트");
  EXPECT_EQ(TextAt(kContent + "/IdCode"), "-");
  EXPECT_EQ(TextAt(kContent + "/EMail"), "-");

  const struct Step {
    const char* tap;
    bool login, terms;
  } steps[] = {{"ProfileFrame/Panel/Content/LinkBtn", true, false},
               {"LoginPop/Panel/Close", false, false},
               {"ProfileFrame/Panel/Content/LinkBtn", true, false},
               {"LoginPop/Panel/Content/GoogleSign", false, false},  // the link asked, then hidden
               {"ProfileFrame/Panel/Content/TermsBtn", false, true},
               {"Terms/Panel/Close", false, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap);
    Tap(kHolder + "/" + s.tap);
    EXPECT_EQ(Shown(kLogin), s.login);
    EXPECT_EQ(Shown(kTerms), s.terms);
    EXPECT_TRUE(Shown(kFrame));
  }
  EXPECT_TRUE(h->Find(kLogin + "/Panel/Content/GoogleSign")->activeSelf());
  EXPECT_FALSE(h->Find(kLogin + "/Panel/Content/AppleSign")->activeSelf());

  // The question form's address comes from its setting, with a default when it is unset.
  kx::Settings::DeleteKey(ProfilePage::kQuestionUrlKey);
  Tap(kContent + "/QuestionBtn");
  EXPECT_EQ(kx::Application::lastOpenedURL(), ProfilePage::kDefaultQuestionUrl);
  kx::Settings::SetString(ProfilePage::kQuestionUrlKey, "https://help.example.org/ask");
  Tap(kContent + "/QuestionBtn");
  EXPECT_EQ(kx::Application::lastOpenedURL(), "https://help.example.org/ask");
  kx::Settings::DeleteKey(ProfilePage::kQuestionUrlKey);

  Tap(kFrame + "/Panel/Close");
  EXPECT_FALSE(Shown(kFrame));
}

class ServerProfile : public TitleTest {
 protected:
  void SetUp() override { kx::Clock::SetNow(LobbyClockTest::kStart); }
  void TearDown() override {
    TitleTest::TearDown();
    kx::Clock::UseRealTime();
  }

  /// A new account named "Pilot" through the title, into the lobby's main page.
  void IntoTheLobby() {
    Boot(/*server=*/true);
    FirstLoginThroughTheTitle("Pilot");
    PassStoryAndLobbyTutorial(/*gift=*/true);
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(harness->RunUntil(
        [] { return LobbyUI::instance && LobbyUI::instance->CurrentPageName() == "MainLobby"; },
        600));
    harness->Step(10);
  }
  void TypeNick(const std::string& nick) {
    Tap(kContent + "/NickInput");
    kx::Input::PushText(nick);
    harness->Step(2);
    Tap(kContent + "/ChangeBtn");
  }
  kx::svc::GameServer& Server() { return Core::BM()->services()->Server(); }
};

TEST_F(ServerProfile, TheTextsShowTheAccountAndANewNicknameOnceTheServerAgreed) {
  IntoTheLobby();
  BackEndManager* bm = Core::BM();
  Tap("Lobby/Pages/MainLobby/Content/ProfileBtn");
  ASSERT_TRUE(Shown(kFrame));
  EXPECT_EQ(TextAt(kContent + "/NickName"), "Pilot");
  EXPECT_EQ(TextAt(kContent + "/IdCode"), bm->user_id);
  EXPECT_EQ(TextAt(kContent + "/EMail"), bm->user_email);

  // A refused change leaves everything as it was.
  Server().Faults().Arm(kx::svc::FaultKind::Refusal, "UpdateNickname");
  TypeNick("Ace");
  harness->Step(5);
  EXPECT_EQ(TextAt(kContent + "/NickName"), "Pilot");
  EXPECT_EQ(Core::STATE()->user.accountName, "Pilot");

  // An answer that comes late is shown when it comes.
  Server().Faults().Arm(kx::svc::FaultKind::Slow, "UpdateNickname", 1, 20);
  Tap(kContent + "/ChangeBtn");  // the field still holds "Ace"
  harness->Step(2);
  EXPECT_EQ(TextAt(kContent + "/NickName"), "Pilot") << "not before the server agreed";
  harness->Step(30);
  EXPECT_EQ(TextAt(kContent + "/NickName"), "Ace");
  EXPECT_EQ(bm->user_nickName, "Ace");
  EXPECT_EQ(Core::STATE()->user.accountName, "Ace");
  EXPECT_EQ(harness->Find(kContent + "/NickInput")->GetComponent<kx::InputField>()->text, "")
      << "the field empties once the change is made";
}

}  // namespace
