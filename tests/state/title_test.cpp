// The title flow through the harness: network check, login pop-up and its guard, nickname
// answers, the sync gauge and consent, the touch area and the faults the title must survive.
#include <fstream>

#include "engine/core/time.h"
#include "foundation/player_text.h"
#include "services/fault_injector.h"
#include "tests/state/title_fixture.h"

namespace {

// 300 frames are five seconds at the harness's default frame time, well past the 60 frames within
// which other tests expect the login pop-up, so a late pop-up would be caught too.
TEST_F(TitleTest, WithoutNetworkTheTitleGoesNoFurtherInEitherMode) {
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "server mode" : "local-save mode");
    // Set anew for each mode and before Boot, so that the title starts with the network already
    // gone.
    kx::Application::SetInternetReachable(false);
    Boot(server);
    harness->Step(300);
    EXPECT_FALSE(Shown("Canvas/LoginPop"));
    EXPECT_FALSE(Shown("Canvas/Touch"));
    EXPECT_FALSE(Shown("Canvas/Gage"));
    // Local-save mode stops here as well, although its data needs no server: the player data must
    // stay unfilled.
    EXPECT_FALSE(Core::STATE()->user.fillData);
    EXPECT_TRUE(harness->HasLine("TitleUI: no network connection; the title stops here"));
  }
}

TEST_F(TitleTest, LocalSaveFirstStartOpensTheTouchAreaAndTheNextScene) {
  struct Case {
    bool tutorial;
    const char* scene;
  };
  // A player with the tutorial ahead goes to Prolog, one without it to Lobby.
  for (const Case& c : {Case{true, "Prolog"}, Case{false, "Lobby"}}) {
    SCOPED_TRACE(c.scene);
    Boot(false, c.tutorial);
    ASSERT_TRUE(harness->RunUntil([] { return Core::STATE()->user.fillData; }, 60));
    // The starter kit is saved before the touch area shows, one second later.
    EXPECT_TRUE(std::filesystem::exists(harness->dataFolder() / "kxm_udata.bin"));
    // RunUntil returns right after the frame that filled the data, so this looks at the start of
    // the one-second delay.
    EXPECT_FALSE(Shown("Canvas/Touch"));
    // One second is 60 frames; the limit of 70 leaves ten to spare.
    ASSERT_TRUE(WaitShown("Canvas/Touch", 70));
    EXPECT_FALSE(Shown("Canvas/LoginPop"));
    EXPECT_FALSE(Shown("Canvas/Gage"));
    EXPECT_FALSE(Shown("Canvas/TermsPop"));
    EXPECT_FALSE(Shown("Canvas/NickNamePop"));
    Tap("Canvas/Touch");
    Tap("Canvas/Touch");  // a second touch loads nothing more
    ASSERT_TRUE(LoadedScene(c.scene));
    // LoadedScene alone would not notice the other branch's scene being loaded as well.
    EXPECT_FALSE(kx::SceneManager::IsLoaded(c.tutorial ? "Lobby" : "Prolog"));
  }
}

TEST_F(TitleTest, DamagedPlayerFileIsToldToThePlayer) {
  const std::filesystem::path folder = KeptFolder();
  // Written before Boot so that the load meets it. The stream is a temporary, closed at the end of
  // this statement, so the bytes are in the file by then.
  std::ofstream(folder / "kxm_udata.bin", std::ios::binary) << "not a save";
  Boot(false, true, folder);
  // Declaring after Boot is early enough, because the harness compares the lines when it is
  // destroyed. Each declared part must also have come by then, so these calls check that both
  // errors were logged.
  harness->ExpectError("SaveLoadData: cannot load ");
  harness->ExpectError("StateManager: player file damaged");
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  // Stops the test when no damage was noticed; otherwise two empty texts could match in the
  // comparison below.
  ASSERT_NE(Core::STATE()->loadNotice, EPlayerLoadNotice::None);
  EXPECT_TRUE(Shown("Canvas/Notice"));
  EXPECT_EQ(TextAt("Canvas/Notice/Text"), Core::STATE()->loadNoticeText);
}

TEST_F(TitleTest, ADataFolderThatCannotBeWrittenIsToldOnce) {
  // A data folder under a plain file: nothing can be created in it, even by root.
  const std::filesystem::path blocker = KeptFolder() / "not-a-folder";
  std::ofstream(blocker) << "a file";
  // The harness takes a given folder as it is and does not create it, so the first failure comes
  // from the game's own writes.
  Boot(false, true, blocker / "data");
  for (const char* line :
       {"write failed: cannot create a temporary file", "SaveLoadData: cannot load ",
        "StateManager: cannot write the player file", "StateManager: cannot write the time file"})
    harness->ExpectError(line);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  const std::string told = PlayerText(TitleUI::kSaveUnwritableKey);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this phrase. The comparisons with the notice alone could hold even if the
  // lookup gave a wrong text on both sides.
  EXPECT_EQ(told.rfind("저장 공간에 기록할 수 없어", 0), 0u);  // Korean, from the table
  EXPECT_TRUE(Shown("Canvas/Notice"));
  EXPECT_EQ(TextAt("Canvas/Notice/Text"), told);

  // Later save points fail too: told once, and the folder logged once, not at every write.
  EXPECT_FALSE(Core::STATE()->SaveUserData());
  EXPECT_FALSE(Core::STATE()->SaveUserData());
  harness->Step(10);
  EXPECT_EQ(TextAt("Canvas/Notice/Text"), told);
  // ExpectError accepts any number of matching lines, so "once" has to be counted by hand. The
  // harness clears the recent lines when it starts, which keeps earlier tests out of the count.
  int folderLines = 0;
  for (const std::string& line : kx::Debug::RecentLines())
    if (line.find("cannot create a temporary file") != std::string::npos) ++folderLines;
  EXPECT_EQ(folderLines, 1);
}

TEST_F(TitleTest, ServerFirstLoginNicknameGaugeAndConsent) {
  Boot(true);
  ASSERT_TRUE(WaitShown("Canvas/LoginPop", 60));
  EXPECT_TRUE(Shown("Canvas/LoginPop/GoogleBt"));
  for (const char* hidden : {"AppleBt", "FaceBookBt", "GuestBt"})
    EXPECT_FALSE(Shown(std::string("Canvas/LoginPop/") + hidden)) << hidden;

  // Another player holds "Taken".
  BackEndManager* bm = Core::BM();
  kx::svc::GameServer& server = bm->services()->Server();
  const std::string other =
      bm->services()->Authority().Issue(kx::svc::Federation::Social, "someone-else");
  // The name is claimed on the server directly, past the title, by a second account. The login
  // answers at once, but the nickname reply comes through a callback, hence the few frames of
  // waiting below.
  ASSERT_TRUE(server.Accounts().FederationLogin(other, kx::svc::Federation::Social).IsSuccess());
  bool taken = false;
  server.Accounts().CreateNickname("Taken", [&taken](const kx::svc::Reply&) { taken = true; });
  ASSERT_TRUE(harness->RunUntil([&taken] { return taken; }, 5));

  // Two presses start one login.
  ASSERT_TRUE(touch->RunScript(R"([ { "frame": 1, "tap": "Canvas/LoginPop/GoogleBt" },
                                     { "frame": 2, "tap": "Canvas/LoginPop/GoogleBt" } ])"));
  ASSERT_TRUE(WaitShown("Canvas/NickNamePop", 120));
  // The second tap comes one frame after the first; a second success line would mean that it had
  // started a login of its own.
  EXPECT_EQ(LinesContaining("GPGS 로그인 성공"), 1);
  EXPECT_FALSE(Shown("Canvas/LoginPop"));

  struct Case {
    const char* name;
    std::string error;
  };
  // "Taken" is held by the other account, and " bad" is refused for its leading space. Each must
  // give its own message.
  for (const Case& c : {Case{"Taken", PlayerText(TitleUI::kDuplicateKey)},
                        Case{" bad", PlayerText(TitleUI::kBadFormatKey)}}) {
    SCOPED_TRACE(c.name);
    EnterNick(c.name);
    ASSERT_TRUE(harness->RunUntil([&] { return TextAt("Canvas/NickNamePop/Err") == c.error; }, 30));
    harness->Step(2);
    // After a refusal the player can try again at once: the field is empty, the button works and
    // the pop-up stays open.
    EXPECT_EQ(TextAt("Canvas/NickNamePop/Input/Text"), "");
    EXPECT_TRUE(Interactable("Canvas/NickNamePop/OkBt"));
    EXPECT_TRUE(Shown("Canvas/NickNamePop"));
  }
  EnterNick("Pilot");
  ASSERT_TRUE(harness->RunUntil([this] { return !Shown("Canvas/NickNamePop"); }, 30));
  EXPECT_EQ(bm->user_nickName, "Pilot");

  // The gauge climbs to 100, then the consent pop-up holds the touch area back.
  ASSERT_TRUE(WaitShown("Canvas/Gage", 30));
  // Fetched only once the gauge is shown, and checked for null because the wait below reads it
  // before every frame.
  TinyGage* gauge = TinyGage::instance.Get();
  ASSERT_NE(gauge, nullptr);
  ASSERT_TRUE(harness->RunUntil([gauge] { return gauge->addPercent >= 100.0f; }, 600));
  EXPECT_EQ(TextAt("Canvas/Gage/Ratio"), "100%");
  ASSERT_TRUE(WaitShown("Canvas/TermsPop", 5));
  // Three seconds without a touch. In local-save mode the touch area comes after one second, so a
  // delay that ignored the consent would have run out by now.
  harness->Step(180);
  EXPECT_FALSE(Shown("Canvas/Touch"));
  Tap("Canvas/TermsPop/TermsOfService");
  // One of the two consents is not enough: the box is ticked, yet the touch area must stay hidden
  // for another three seconds.
  harness->Step(180);
  EXPECT_TRUE(Shown("Canvas/TermsPop/TermsOfService/Box/Check"));
  EXPECT_FALSE(Shown("Canvas/Touch"));
  Tap("Canvas/TermsPop/PrivacyPolicy");
  ASSERT_TRUE(WaitShown("Canvas/Touch", 150));
  EXPECT_FALSE(Shown("Canvas/TermsPop"));
  EXPECT_FALSE(Shown("Canvas/Gage"));
  EXPECT_TRUE(Core::STATE()->user.fillData);
  EXPECT_EQ(Core::STATE()->user.accountName, "Pilot");

  Tap("Canvas/Touch");
  ASSERT_TRUE(LoadedScene("Prolog"));
}

// Three runs share the kept folder, so each finds the login and consents the one before it left.
// The first creates the player, the second lacks one consent, the third lacks none.
TEST_F(TitleTest, ReturningServerPlayerGoesStraightToTheGaugeAndIsAskedOnlyForMissingConsent) {
  Boot(true, true, KeptFolder());
  FirstLoginThroughTheTitle("Pilot");
  Core::BM()->UpdatetUserState("privacyPolicyCheck", false);  // only the terms stay accepted

  Boot(true, true, KeptFolder());  // the saved login: no pop-up, no nickname
  ASSERT_TRUE(WaitShown("Canvas/Gage", 60));
  EXPECT_FALSE(Shown("Canvas/LoginPop"));
  EXPECT_FALSE(Shown("Canvas/NickNamePop"));
  ASSERT_TRUE(WaitShown("Canvas/TermsPop", 300));
  // Only the missing consent is tapped; the touch area must follow without the terms being
  // accepted again.
  Tap("Canvas/TermsPop/PrivacyPolicy");
  ASSERT_TRUE(WaitShown("Canvas/Touch", 150));
  EXPECT_EQ(Core::STATE()->user.accountName, "Pilot");

  Boot(true, true, KeptFolder());  // both accepted: the gauge leads straight to the touch area
  ASSERT_TRUE(WaitShown("Canvas/Gage", 60));
  // Gathered before every frame, since a pop-up that opened and closed again before the touch area
  // came would escape a single check at the end.
  bool askedForConsent = false;
  ASSERT_TRUE(harness->RunUntil(
      [&] {
        askedForConsent = askedForConsent || Shown("Canvas/TermsPop");
        return Shown("Canvas/Touch");
      },
      400));
  EXPECT_FALSE(askedForConsent);
  EXPECT_FALSE(Shown("Canvas/LoginPop"));
}

TEST_F(TitleTest, FailedSignInAccountReadOrNicknameAnswerLeaveTheTitleUsable) {
  Boot(true);
  ASSERT_TRUE(WaitShown("Canvas/LoginPop", 60));
  // One second is 60 frames, which fits within the 120-frame limits of the waits below.
  Title()->loginWaitSeconds = 1.0f;
  BackEndManager* bm = Core::BM();
  for (const char* line : {"GPGS 로그인 실패", "GetUserInDate: server error: statusCode 500",
                           "CreateNickName: server error: statusCode 500"})
    harness->ExpectError(line);
  bm->services()->SignIn().ScriptFailure(1);
  Tap("Canvas/LoginPop/GoogleBt");
  // The button is locked while the sign-in is under way and must be free again once the failure is
  // told.
  EXPECT_FALSE(Interactable("Canvas/LoginPop/GoogleBt"));
  ASSERT_TRUE(harness->RunUntil(
      [this] { return Title()->notice() == PlayerText(TitleUI::kLoginFailedKey); }, 120));
  EXPECT_TRUE(Shown("Canvas/Notice"));
  EXPECT_TRUE(Shown("Canvas/LoginPop"));
  EXPECT_TRUE(Interactable("Canvas/LoginPop/GoogleBt"));
  // The login guard must be released too, or the next tap would be ignored.
  EXPECT_FALSE(Title()->loginClick);

  // Signed in, but the account row cannot be read: told, and the login pop-up is back.
  bm->services()->Server().Faults().Arm(kx::svc::FaultKind::ServerError, "GetUserInfo",
                                        BackEndManager::kServerReadAttempts);
  // The fault is armed for kServerReadAttempts failures, so repeated reads fail as well; with
  // fewer, a retry could get through.
  Tap("Canvas/LoginPop/GoogleBt");
  ASSERT_TRUE(harness->RunUntil([&] { return Title()->notice() == bm->serverErrorText; }, 120));
  EXPECT_TRUE(Shown("Canvas/LoginPop"));
  EXPECT_TRUE(Interactable("Canvas/LoginPop/GoogleBt"));
  EXPECT_FALSE(Shown("Canvas/NickNamePop"));

  Tap("Canvas/LoginPop/GoogleBt");  // the third try gets through
  ASSERT_TRUE(WaitShown("Canvas/NickNamePop", 120));
  bm->services()->Server().Faults().Arm(kx::svc::FaultKind::ServerError, "CreateNickname");
  EnterNick("Pilot");
  ASSERT_TRUE(harness->RunUntil(
      [this] { return TextAt("Canvas/NickNamePop/Err") == PlayerText(TitleUI::kNickFailedKey); },
      30));
  harness->Step();
  EXPECT_TRUE(Interactable("Canvas/NickNamePop/OkBt"));
  // The same name again: the failed request must not have left it reserved, or this would be
  // refused as a duplicate.
  EnterNick("Pilot");
  ASSERT_TRUE(harness->RunUntil([this] { return !Shown("Canvas/NickNamePop"); }, 30));
  ASSERT_TRUE(WaitShown("Canvas/Gage", 30));
}

// The target of 99.6 separates the two ways to make a whole number: truncating gives 99%, rounding
// would show 100% before the sync is complete.
TEST_F(TitleTest, GaugeLabelTruncatesThePercent) {
  Boot(false);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));  // the local title is done with its gauge
  kx::GameObject* object = harness->Find("Canvas/Gage");
  object->SetActive(true);
  TinyGage* gauge = object->GetComponent<TinyGage>();
  // The target is set before StartSync, so the climb starts with 99.6 as its goal.
  gauge->syncPercent = 99.6f;
  gauge->StartSync();
  ASSERT_TRUE(harness->RunUntil([gauge] { return gauge->addPercent >= 99.6f; }, 120));
  // One more frame, so that the label has caught up with the final value before it is read.
  harness->Step();
  EXPECT_EQ(TextAt("Canvas/Gage/Ratio"), "99%");
}

}  // namespace
