// The lobby as a player goes through it, in local-save and in server mode: from the title into
// the lobby, the main page's stage button, the chapter page, stage 1-1's pop-up and its start
// (played from an input script, the format of kxm --input-script), the stage cleared by the
// stand-in player, the clear panel's lobby button, the first-clear and level-up pop-ups with
// their grants; then a day later the day's resets on the main page and the weekday dungeon's
// stage of that day. After each start and each return the player file holds what the screen
// shows. kx::Clock is pinned (the server stand-in follows it).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "engine/text/format.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/can_fill_timer.h"
#include "lobby/lobby_ui.h"
#include "lobby/main_lobby.h"
#include "services/server_value.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/stage_bot.h"
#include "stage_ui/stage_run.h"
#include "tests/state/title_fixture.h"

namespace {

/// Monday 2026-12-28 noon on the game's clock (UTC + 9).
const kx::DateTime kMonday{2026, 12, 28, 3, 0, 0, 0, kx::DateTimeKind::Utc};

const std::string kMain = "Lobby/Pages/MainLobby";
const std::string kChapter = "Lobby/Pages/ChapterPage";
const std::string kDungeon = "Lobby/Pages/AdventurePage";
const std::string kStagePop = "Lobby/Popups/StageSelectPop";
const std::string kClearPop = "Lobby/Popups/StageClearPop";
const std::string kLevelPop = "Lobby/Popups/LevelUpPop";

std::string Grouped(std::int64_t value) {
  return kx::Format("{0:#,###}", value);
}

class LobbyE2E : public TitleTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { kx::Clock::SetNow(kMonday); }
  void TearDown() override {
    TitleTest::TearDown();
    kx::Clock::UseRealTime();
  }

  UserData& User() { return Core::STATE()->user; }

  /// The main page is open and its entry routine has run to its end.
  bool MainPageSettled(int maxFrames = 600) {
    return harness->RunUntil(
        [] {
          const LobbyUI* lobby = LobbyUI::instance.Get();
          return lobby != nullptr && lobby->CurrentPageName() == "MainLobby";
        },
        maxFrames);
  }

  /// The player file against the money bar and the card. `unsaved` is what the reward pop-ups
  /// granted since the last save point (they leave the file to the next one); the server's asset
  /// row takes every grant at once.
  void FileMatchesScreen(const std::string& when, const UserData* unsaved = nullptr) {
    SCOPED_TRACE(when);
    const SaveLoadResult<UserData> saved = SaveLoadData::LoadUserData();
    ASSERT_TRUE(saved.record.has_value());
    UserData file = *saved.record;
    if (unsaved != nullptr) {
      file.gold += unsaved->gold;
      file.cash += unsaved->cash;
      file.exp += unsaved->exp;
    }
    const LobbyUI* lobby = LobbyUI::instance.Get();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->uiGold->text, Grouped(file.gold));
    EXPECT_EQ(lobby->uiCash->text, Grouped(file.cash));
    EXPECT_EQ(lobby->uiToken->text,
              std::to_string(file.challengerToken) + "/" + std::to_string(file.maxChallengerToken));
    ASSERT_TRUE(CanFillTimer::instance);
    EXPECT_EQ(CanFillTimer::instance->uiCan->text,
              std::to_string(file.can) + " / " + std::to_string(file.maxCan));
    EXPECT_EQ(file.exp, User().exp);
    EXPECT_EQ(TextAt(kMain + "/Content/Card/LevelBadge/Level"), std::to_string(file.level));
    if (GetParam()) ExpectAssetRow(User());
  }

  /// The player's "User_asset" row on the server stand-in.
  void ExpectAssetRow(const UserData& u) {
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().Get("User_asset", kx::svc::Where(), 10, "");
    ASSERT_TRUE(reply.IsSuccess());
    ASSERT_EQ(reply.Body()["rows"].size(), 1u);
    const auto& row = reply.Body()["rows"][0];
    for (const auto& [column, value] :
         std::vector<std::pair<const char*, std::int64_t>>{{"gold", u.gold},
                                                           {"cash", u.cash},
                                                           {"can", u.can},
                                                           {"exp", u.exp},
                                                           {"level", u.level},
                                                           {"challengerToken", u.challengerToken}})
      EXPECT_EQ(ServerValue::Int64(row, column).value_or(-1), value) << column;
  }
};

TEST_P(LobbyE2E, FromTheTitleThroughStageOneOneAndBackToTheRewardsThenADayLater) {
  const bool server = GetParam();
  Boot(server, /*tutorial=*/true);
  if (server)
    FirstLoginThroughTheTitle("Pilot");
  else
    ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  // The story and the lobby tutorial are behind this player; the first visit's gift is not.
  PassStoryAndLobbyTutorial(/*gift=*/false);
  const FirstExample& flags = User().firstExample;

  // Title -> lobby -> chapter page -> stage 1-1 -> start, by an input script.
  TapByScript({"Canvas/Touch"}, 2);
  ASSERT_TRUE(LoadedScene("Lobby"));
  ASSERT_TRUE(MainPageSettled());
  harness->Step(10);
  EXPECT_TRUE(flags.lobby_Tuto0) << "the first visit's gift";
  const std::int32_t cans = User().can;
  TapByScript(
      {kMain + "/Content/StageBtn", kChapter + "/Content/Panels/Normal/Chapter_1/Stages/Stage_1"},
      10);
  ASSERT_TRUE(Shown(kStagePop));
  EXPECT_EQ(LobbyUI::instance->selectStage, "Chapter_1_1");
  EXPECT_EQ(TextAt(kStagePop + "/Panel/Content/Cost"), "- 2");
  TapByScript({kStagePop + "/Panel/Content/StartBtn"}, 5);
  EXPECT_EQ(User().can, cans - 2);
  FileMatchesScreen("after the start");
  ASSERT_TRUE(LoadedScene("Chapter_1_1", 900));

  // The stand-in player plays the stage to its clear with the new player's starter machine.
  harness->SetFrameSeconds(0.02);  // one fixed step a frame, as the whole-stage runs
  kx::GameObject* runner = kx::GameObject::Create("StageRun");
  auto* run = runner->AddComponent<StageRunMonitor>();
  runner->AddComponent<StageBot>();
  ASSERT_TRUE(harness->RunUntil([&] { return run->Ended(); }, 20000)) << "the stage ends";
  ASSERT_EQ(run->outcome, StageOutcome::Clear);
  ASSERT_TRUE(WaitShown("GameUI/Clear/LobbyBtn", 600)) << "the clear panel";
  harness->Step(30);
  Tap("GameUI/Clear/LobbyBtn");
  ASSERT_TRUE(LoadedScene("Lobby", 1800));
  ASSERT_TRUE(WaitShown(kClearPop, 600));

  // The first clear of 1-1 with its row's grants, then the level-up with its row's.
  const StageGetItemKeys& row = Core::RSS()->GetStageItemsKeys("Chapter_1_1");
  UserData granted;
  granted.gold = row.nutValue;
  granted.cash = row.starValue;
  granted.exp = row.exp;
  FileMatchesScreen("back in the lobby, the first clear shown", &granted);
  const std::int64_t gold = User().gold, cash = User().cash;
  EXPECT_EQ(TextAt(kClearPop + "/Panel/Content/StageName"), "1 - 1");
  EXPECT_TRUE(User().firstExample.chapter1_Clear[0]);
  const MainLobby* main = harness->Find(kMain)->GetComponent<MainLobby>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->uiStageClearText[0]->text, std::to_string(row.exp));
  EXPECT_EQ(main->uiStageClearText[1]->text, std::to_string(row.nutValue));
  EXPECT_EQ(main->uiStageClearText[2]->text, std::to_string(row.starValue));
  Tap(kClearPop + "/Panel/Content/OkBtn");
  ASSERT_TRUE(WaitShown(kLevelPop, 60));
  EXPECT_EQ(User().level, 2);
  const LevelAccount& level = Core::RSS()->GetAccountLevelEXP(2);
  EXPECT_EQ(main->lvPopText->text, "2");
  EXPECT_EQ(main->uiLevelUpText[0]->text, std::to_string(level.nutValue));
  EXPECT_EQ(main->uiLevelUpText[1]->text, std::to_string(level.starValue));
  Tap(kLevelPop + "/Panel/Content/OkBtn");
  harness->Step(5);
  EXPECT_FALSE(Shown(kLevelPop));
  EXPECT_EQ(User().gold, gold + level.nutValue);
  EXPECT_EQ(User().cash, cash + level.starValue);
  EXPECT_EQ(LobbyUI::instance->uiGold->text, Grouped(User().gold));
  EXPECT_EQ(LobbyUI::instance->uiCash->text, Grouped(User().cash));
  EXPECT_EQ(TextAt(kMain + "/Content/Card/LevelBadge/Level"), "2");

  // A day later the next main-page opening gives the day's tokens, counts the attendance and
  // opens the daily quests again.
  User().challengerToken = 0;
  User().mainQuest.dailyQuest[0].isClear = true;
  User().mainQuest.dailyCount[0] = 1;
  const std::int32_t attendance = User().attendanceCount;
  kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));  // Tuesday
  Tap(kMain + "/Content/StageBtn");
  Tap(kChapter + "/Back");
  ASSERT_TRUE(MainPageSettled());
  EXPECT_EQ(User().challengerToken, 3);
  EXPECT_EQ(LobbyUI::instance->uiToken->text, "3/" + std::to_string(User().maxChallengerToken));
  EXPECT_EQ(User().attendanceCount, attendance + 1);
  EXPECT_EQ(Core::STATE()->timeRecord.attendanceTime.Day(), Core::STATE()->GetGameTime().Day());
  EXPECT_FALSE(User().mainQuest.dailyQuest[0].isClear);
  EXPECT_EQ(User().mainQuest.dailyCount[0], 0);

  // Tuesday's dungeon stage opens the stage pop-up; its start spends a token and saves.
  Tap("Lobby/LeftSideBar/AdventureTap");
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "AdventurePage");
  if (server) {
    Tap(kDungeon + "/Content/Panels/Normal/Stage_1");
    EXPECT_FALSE(Shown(kStagePop)) << "Monday's stage is shut on a Tuesday";
  }
  Tap(kDungeon + "/Content/Panels/Normal/Stage_2");
  ASSERT_TRUE(Shown(kStagePop));
  EXPECT_EQ(LobbyUI::instance->selectStage, "Stage_1_2");
  Tap(kStagePop + "/Panel/Content/StartBtn");
  harness->Step(2);
  EXPECT_EQ(User().challengerToken, 2);
  FileMatchesScreen("after the dungeon start");
  ASSERT_TRUE(LoadedScene("Stage_1_2", 900));
}

INSTANTIATE_TEST_SUITE_P(BothModes, LobbyE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
