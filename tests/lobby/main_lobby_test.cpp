// The main lobby page built in code: the card, the parallax layers, the review prompt and its
// three screens, and the entry routine's order and end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/info_pop.h"
#include "lobby/main_lobby.h"
#include "lobby/warning_pop.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/lobby/main_lobby_fixture.h"
#include "tests/support/input_script.h"

namespace {

using kx::test::MainLobbyFixture;

// Adds the review prompt and gyroscope helpers to the shared page fixture. The tests call the
// page's methods directly and step frames through the harness, so what happens between two calls
// depends on how many frames are stepped.
class MainLobbyTest : public MainLobbyFixture {
 protected:
  void TearDown() override {
    // The gyroscope reading is set through a static call and belongs to no fixture object. Zeroing
    // it here keeps one test's tilt from drifting the layers in the next.
    kx::Input::SetGyro({}, {});
    MainLobbyFixture::TearDown();
  }
  /// Every chapter up to `chapter` finished and the counter at chapter x 10, as after the
  /// first clear of that chapter's stage 10 once the lobby derived its flags.
  void FinishedChapters(int chapter) {
    // Chapters and stages count from 1 while the flag list counts from 0, hence s - 1.
    // FinishedChapters(2) sets twenty flags and leaves the counter at 20, so flags and counter
    // agree and no stage looks newly cleared.
    for (int c = 1; c <= chapter; ++c)
      for (int s = 1; s <= 10; ++s) (*ChapterClearList(state->user.firstExample, c))[s - 1] = true;
    state->user.mainQuest.nowMapClearCount = chapter * 10;
    state->isStageClear = true;
  }
  bool ReviewShown() const { return page->objReviewPop->activeSelf(); }
  // Compares text keys instead of the displayed strings, so the tests do not depend on the chosen
  // language.
  std::vector<std::string> ReviewKeys() const {
    return {page->reviewInfoText->key, page->reviewLeftBtnText->key, page->reviewRightBtnText->key};
  }
  // Switching the root off and on runs the page's enable step again. That refreshes the card from
  // the record and puts the review screens back to the first one.
  void Reenable() {
    root->SetActive(false);
    root->SetActive(true);
  }
};

TEST_F(MainLobbyTest, TheCardShowsTheNicknameLevelAndExpAgainstTheNextLevel) {
  // An empty account name makes the card fall back to a fixed placeholder text.
  state->user.accountName = "";
  state->user.level = 4;
  state->user.exp = 30;
  Reenable();
  EXPECT_EQ(page->uiNickName->text, "닉네임");
  state->user.accountName = "Pilot";
  Reenable();
  EXPECT_EQ(page->uiNickName->text, "Pilot");

  // The bar measures progress towards the next level, so a level 4 account is held against the
  // table row for level 5, not its own row.
  const std::int32_t need = services.rss->GetAccountLevelEXP(5).levelExp;
  page->AccountTextSync();
  EXPECT_EQ(page->lvText->text, "4");
  EXPECT_EQ(page->lvCurExp->text, "30 / " + std::to_string(need));
  EXPECT_FLOAT_EQ(page->objExpFill->GetComponent<kx::Image>()->fillAmount,
                  static_cast<float>(30) / need);

  // The exp-only refresh leaves the level text alone.
  state->user.level = 7;
  // Negative exp must give an empty bar, not a negative fill. The level was also raised to 7 just
  // before, so a label still reading 4 proves that this refresh skips it.
  state->user.exp = -5;
  page->LevelExpGageSync();
  EXPECT_EQ(page->lvText->text, "4");
  EXPECT_FLOAT_EQ(page->objExpFill->GetComponent<kx::Image>()->fillAmount, 0.0f);
}

TEST_F(MainLobbyTest, TheReviewPromptOpensAtAChaptersEndAfterTheRewardPopUpsAndOnlyOnce) {
  // The 20th first clear: stage 2-10 is flagged by this visit's first-clear pass.
  FinishedChapters(2);
  (*ChapterClearList(state->user.firstExample, 2))[9] = false;
  page->OpenPage();
  ASSERT_TRUE(ClearPopShown());
  // The entry routine is waiting on the clear pop-up. Ten frames with it open show that the prompt
  // does not appear on a timer behind it.
  h->Step(10);
  EXPECT_FALSE(ReviewShown());
  // Closing the pop-up is what lets the entry routine move on; the few frames after it give the
  // routine time to reach its next stop.
  page->CloseStageClearPop();
  h->Step(3);
  // Its exp brings a level-up first; the prompt waits for that pop-up too.
  ASSERT_TRUE(LevelPopShown());
  EXPECT_FALSE(ReviewShown());
  page->CloseLevelPop();
  h->Step(3);
  ASSERT_TRUE(ReviewShown());
  EXPECT_EQ(ReviewKeys(),
            (std::vector<std::string>{"Review_Text1", "Review_Left1", "Review_Right1"}));
  // Two things change once the prompt is up: this chapter end is recorded as asked, and the
  // stage-clear signal is used up. The second half of the test raises the signal again, so the
  // record alone has to hold the prompt back.
  EXPECT_TRUE(state->timeRecord.reviewPopCheck1);
  EXPECT_FALSE(state->isStageClear);

  // The next return (another clear, count unchanged) does not open it again.
  page->objReviewPop->SetActive(false);
  state->isStageClear = true;
  // The counter of item-list checks carries over from the first run, so it is zeroed before the
  // entry routine is run again.
  itemListChecks = 0;
  RunEntry();
  EXPECT_FALSE(ReviewShown());
}

TEST_F(MainLobbyTest, TheReviewPromptWaitsForAClearedChapterEnd) {
  struct Case {
    const char* name;
    int chapters;
    bool stageClear;
    // Added to the counter after the chapters are finished: 3 chapters with an offset of 1 give
    // 31, a count that is not a multiple of ten.
    std::int32_t countOffset;
    bool opens;
  };
  // The prompt needs a cleared stage and a count that is a multiple of ten and at least 20. One
  // finished chapter gives 10, which ends a chapter but is too early; three give 30 and ten give
  // 100, and both open it.
  const std::vector<Case> cases{
      {"failed stage", 3, false, 0, false},  {"not a chapter end", 3, true, 1, false},
      {"below 20", 1, true, 0, false},       {"chapter 3 end", 3, true, 0, true},
      {"chapter 10 end", 10, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh flags and a fresh time record. Without that, a chapter end
    // already marked as asked, or an accepted review, could decide a later case.
    state->user.firstExample = FirstExample{};
    state->user.firstExample.lobby_Tuto0 = true;
    state->timeRecord = TimeRecord{};
    FinishedChapters(c.chapters);
    state->user.mainQuest.nowMapClearCount += c.countOffset;
    // A count of 31 stands for stage 4-1, so its flag is set as well. Left unset, the entry
    // routine would take it for a new first clear and show a reward pop-up first.
    if (c.countOffset != 0) (*ChapterClearList(state->user.firstExample, c.chapters + 1))[0] = true;
    state->isStageClear = c.stageClear;
    page->objReviewPop->SetActive(false);
    itemListChecks = 0;
    RunEntry();
    EXPECT_EQ(ReviewShown(), c.opens);
  }
}

TEST_F(MainLobbyTest, TheReviewScreensLeadToTheStoreOnlyFromTheSecondOrThird) {
  std::vector<std::string> sent;
  // The recorder keeps a pointer to the local vector and appends what the state would send to the
  // server, so it has to be detached before the vector goes out of scope.
  state->SetServerSync(std::make_unique<kx::test::StateRecorder>(&sent));
  struct Case {
    const char* name;
    std::vector<int> presses;
    std::vector<std::string> lastKeys;
    bool accepted;
    bool stillShown;
  };
  // What a button does depends on the screen. On the first, both lead to the second. From there 1
  // accepts and 0 goes to the third, where 1 accepts and 0 closes. So {1, 0, 1} passes the first
  // screen, declines once and then accepts.
  const std::vector<Case> cases{
      {"first screen, button 0",
       {0},
       {"Review_Text2", "Review_Left2", "Review_Right2"},
       false,
       true},
      {"first screen, button 1",
       {1},
       {"Review_Text2", "Review_Left2", "Review_Right2"},
       false,
       true},
      {"accept on the second",
       {0, 1},
       {"Review_Text2", "Review_Left2", "Review_Right2"},
       true,
       false},
      {"decline to the third",
       {1, 0},
       {"Review_Text3", "Review_Left2", "Review_Right3"},
       false,
       true},
      {"accept on the third",
       {1, 0, 1},
       {"Review_Text3", "Review_Left2", "Review_Right3"},
       true,
       false},
      {"decline on the third",
       {1, 0, 0},
       {"Review_Text3", "Review_Left2", "Review_Right3"},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted case leaves this flag set, which would make the check of the following declined
    // case meaningless.
    state->user.firstExample.reviewCheck = false;
    sent.clear();
    Reenable();  // reviewCount back to 0
    page->objReviewPop->SetActive(true);
    for (const int press : c.presses) page->ReviewFlow(press);
    // Closing the prompt does not reset its texts, so the keys still name the last screen reached
    // even when it is hidden.
    EXPECT_EQ(ReviewKeys(), c.lastKeys);
    EXPECT_EQ(state->user.firstExample.reviewCheck, c.accepted);
    EXPECT_EQ(ReviewShown(), c.stillShown);
    // Acceptance sends exactly one change to the server. Moving between screens or declining sends
    // nothing.
    EXPECT_EQ(sent, c.accepted ? std::vector<std::string>{"reviewCheck=true"}
                               : std::vector<std::string>{});
  }
  // Detaches the recorder while the vector it points to is still alive.
  state->SetServerSync(nullptr);
}

TEST_F(MainLobbyTest, ADeclinedPromptComesBackAtTheNextChapterEndAndAnAcceptedOneNever) {
  FinishedChapters(2);
  RunEntry();
  ASSERT_TRUE(ReviewShown());
  page->ReviewFlow(1);
  page->ReviewFlow(0);
  page->ReviewFlow(0);  // declined on the third screen
  ASSERT_FALSE(ReviewShown());

  // The count moves from 20 to 30. The earlier refusal covers the end of chapter 2 only, so the
  // prompt may open again.
  FinishedChapters(3);
  itemListChecks = 0;
  RunEntry();
  ASSERT_TRUE(ReviewShown());
  page->ReviewFlow(1);
  page->ReviewFlow(1);  // accepted
  EXPECT_TRUE(state->user.firstExample.reviewCheck);

  // Chapter 4 ends at 40, which would open the prompt again if the acceptance above did not rule
  // it out for good.
  FinishedChapters(4);
  itemListChecks = 0;
  RunEntry();
  EXPECT_FALSE(ReviewShown());
}

TEST_F(MainLobbyTest, TheLayersDriftWithTheGyroscopeAndStopAtTheirBounds) {
  // A rate of length above 1 is cut to 1: (0, -3, 0) drifts +x at full speed.
  kx::Input::SetGyro({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -3.0f, 0.0f});
  // The layer gets a depth of 5 so that the later check on z can show that drifting writes the
  // depth back to 0.
  page->objCase->transform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
  h->Step(3);
  // The length of (0, -3, 0) is 3, so the rate is scaled down to (0, -1, 0), keeping its
  // direction.
  EXPECT_FLOAT_EQ(page->angleGyro.y, -1.0f);
  const float before = page->objBackground->transform()->localPosition().x;
  h->Step(10);
  const float moved = page->objBackground->transform()->localPosition().x - before;
  EXPECT_GT(moved, 0.0f);
  // Enough frames to run into the bounds. The background stops at 50 and the case at 30, so each
  // layer has its own limit.
  h->Step(1500);
  EXPECT_FLOAT_EQ(page->objBackground->transform()->localPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(page->objCase->transform()->localPosition().x, 30.0f);
  EXPECT_FLOAT_EQ(page->objCase->transform()->localPosition().z, 0.0f);
  EXPECT_FLOAT_EQ(page->objPlayer->transform()->localPosition().x, -219.6f);
  // With no x rate there is no vertical drift, so the player layer stays at its resting height of
  // -3. Further down it ends at -33, which puts its vertical bound 30 units below rest.
  EXPECT_FLOAT_EQ(page->objPlayer->transform()->localPosition().y, -3.0f);

  // A small rate is used as it is, and the layers come back off their bounds.
  kx::Input::SetGyro({0.0f, 0.0f, 0.0f, 1.0f}, {-0.5f, 0.5f, 0.0f});
  // The length of (-0.5, 0.5, 0) is about 0.71, below the limit of 1, so both parts arrive
  // unscaled.
  h->Step(2);
  EXPECT_FLOAT_EQ(page->angleGyro.x, -0.5f);
  EXPECT_FLOAT_EQ(page->angleGyro.y, 0.5f);
  // The background now has to cross from +50 to -50 at half the earlier horizontal rate, so it
  // gets more frames than the first run.
  h->Step(3000);
  // The axes are crossed: a positive y rate moves the layers towards -x, and a negative x rate
  // moves them towards -y.
  EXPECT_FLOAT_EQ(page->objBackground->transform()->localPosition().x, -50.0f);
  EXPECT_FLOAT_EQ(page->objBackground->transform()->localPosition().y, -50.0f);
  EXPECT_FLOAT_EQ(page->objPlayer->transform()->localPosition().y, -33.0f);
}

TEST_F(MainLobbyTest, TheEntryRoutineRunsToItsEndAndCountsLevelAndCombatPower) {
  // Exp is set to exactly what level 2 asks for, so the account sits right on the threshold;
  // reaching the amount is enough, it need not be passed.
  const std::int32_t need = services.rss->GetAccountLevelEXP(2).levelExp;
  state->user.level = 1;
  state->user.exp = need;
  state->user.mainQuest.nowMapClearCount = 1;
  // The counter says one clear while no stage is flagged, so the routine sees 1-1 as new. The
  // returned list keeps the order of the pop-ups: the clear comes before the level-up.
  EXPECT_EQ(RunEntry(), (std::vector<std::string>{"clear 1 - 1", "level 2"}));
  EXPECT_EQ(itemListChecks, 1);
  EXPECT_EQ(page->lvText->text, "2");
  // The quest counters are brought up to date by the same run, after the level has risen from 1 to
  // 2.
  EXPECT_GE(state->user.mainQuest.nowPlayerLevelCount, 2);
  EXPECT_GT(state->user.mainQuest.nowCombatPointCount, 0);
}

// --- the shipped lobby ---------------------------------------------------------------------------

class ShippedMainLobby : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services and the user record have to exist before the scene loads, because the page
    // starts its entry routine from them.
    services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    services.state->FirstRunUserSetting();
    services.state->user.firstExample.lobby_Tuto1 = true;  // past the first-visit tutorial
    // Entered from a running game: the scene's developer boot copy drops itself.
    kx::GameObject* engine = kx::GameObject::Create("GameEngine");
    engine->SetTag("GameEngine");
    // Loading a scene destroys ordinary objects. This one must survive the load so that the
    // scene's own copy finds it by its tag.
    kx::Object::DontDestroyOnLoad(engine);
  }
  // False for a missing path as well as a hidden object. Checking the whole hierarchy matters
  // here, since a pop-up's child may be active itself while its parent is off.
  bool Shown(const char* path) const {
    const kx::GameObject* obj = h.Find(path);
    return obj != nullptr && obj->activeInHierarchy();
  }
  // A failed ASSERT in a helper leaves the helper, not the calling test, so the path is printed to
  // show which tap went wrong. The two frames afterwards let the press and its effects be
  // processed.
  void Tap(const char* path) {
    ASSERT_TRUE(Shown(path)) << path;
    ASSERT_TRUE(touch.TapObject(path)) << path;
    h.Step(2);
  }

  // Must stay above the touch driver: members are built in the order they are declared, and the
  // driver is built from the harness.
  kx::test::Harness h;
  kx::test::TouchDriver touch{h};
  kx::test::StageServices services;
};

TEST_F(ShippedMainLobby, ThePopUpsOfTheMainPageOpenAndCloseByTouch) {
  UserData& user = services.state->user;
  // The flag for 1-1 is still unset while the counter says 1, which is what makes the clear pop-up
  // open on arrival.
  user.mainQuest.nowMapClearCount = 1;  // back from the first clear of stage 1-1
  user.level = 1;
  user.exp = 0;  // with the first visit's gift and the clear's exp: one level-up
  user.firstExample.lobby_Tuto2 = true;  // the weapon tutorial after 1-1 has its own tests
  // Loaded only after the record is filled in, so the entry routine sees these values on its first
  // run.
  ASSERT_TRUE(h.LoadScene("Lobby"));
  h.Step(3);

  ASSERT_TRUE(Shown("Lobby/Popups/StageClearPop"));
  EXPECT_EQ(
      h.Find("Lobby/Popups/StageClearPop/Panel/Content/StageName")->GetComponent<kx::Text>()->text,
      "1 - 1");
  // Its exp slot opens the exp's information, over the pop-up.
  Tap("Lobby/Popups/StageClearPop/Panel/Content/Slot_0");
  ASSERT_TRUE(Shown("Lobby/Popups/InfoPop"));
  EXPECT_EQ(InfoPop::instance->nameText->text,
            services.rss->GetItemDescInfo("IT_Exp_001")->itemTexts[0].itemName);
  Tap("Lobby/Popups/InfoPop/Panel/Content/OkBtn");
  EXPECT_FALSE(Shown("Lobby/Popups/InfoPop"));

  Tap("Lobby/Popups/StageClearPop/Panel/Content/OkBtn");
  EXPECT_FALSE(Shown("Lobby/Popups/StageClearPop"));
  // The first-clear flag is now set, so the same clear is not rewarded again on a later visit.
  EXPECT_TRUE(user.firstExample.chapter1_Clear[0]);
  // The level-up opens from the entry routine some time after the clear pop-up closes, so the test
  // waits for it instead of counting frames.
  ASSERT_TRUE(h.RunUntil([this] { return Shown("Lobby/Popups/LevelUpPop"); }, 10));
  Tap("Lobby/Popups/LevelUpPop/Panel/Content/OkBtn");
  EXPECT_FALSE(Shown("Lobby/Popups/LevelUpPop"));
  EXPECT_EQ(user.level, 2);
  EXPECT_EQ(
      h.Find("Lobby/Pages/MainLobby/Content/Card/LevelBadge/Level")->GetComponent<kx::Text>()->text,
      "2");

  // The card's owned-items button lists the stones held, then the owned items.
  user.brandValue_KMD = 0;
  // The list keeps one slot per stone and hides those with none held: with 0 KMD, Slot_0 stays
  // hidden, and with 12 IMT, Slot_1 shows.
  user.brandValue_IMT = 12;
  Tap("Lobby/Pages/MainLobby/Content/Card/ItemsBtn");
  ASSERT_TRUE(Shown("Lobby/Popups/QuestGetItemPop/Pop"));
  EXPECT_FALSE(Shown("Lobby/Popups/QuestGetItemPop/Pop/Panel/Content/Scroll/Grid/Slot_0"));
  EXPECT_TRUE(Shown("Lobby/Popups/QuestGetItemPop/Pop/Panel/Content/Scroll/Grid/Slot_1"));
  Tap("Lobby/Popups/QuestGetItemPop/Pop/Panel/Close");
  EXPECT_FALSE(Shown("Lobby/Popups/QuestGetItemPop/Pop"));

  // A locked tab's cover tells why.
  Tap("Lobby/LeftSideBar/NoneBodyTap");
  ASSERT_TRUE(Shown("Lobby/Popups/WarningPop"));
  // The pop-up is shared, so the key is what tells that the reason shown belongs to this tab.
  EXPECT_EQ(WarningPop::instance->descriptionText->key, "WarningDesc_BodyTap");
  Tap("Lobby/Popups/WarningPop/Panel/Content/OkBtn");
  EXPECT_FALSE(Shown("Lobby/Popups/WarningPop"));
}

}  // namespace
