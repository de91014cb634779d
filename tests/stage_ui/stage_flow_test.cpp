// A stage played from the lobby to its end and out again, in both save modes, on the shipped
// scenes: the battle reports the end, the panel's buttons are pressed by an input script, and
// the record, the files and (logged in) the game server are looked at after the scene change.
// The lobby has no stage page yet, so the test starts a stage the way its start will: the cost,
// the scene, the stage's records, a save, the load behind the loading screen.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/in_game_core.h"
#include "battle/stage_interface.h"
#include "engine/core/time.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/saves/save_load_data.h"
#include "services/game_server/server_admin.h"
#include "services/server_value.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/in_game_option_pop.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/google_ads_manager.h"
#include "tests/state/title_fixture.h"

namespace {

const InvenItem* Owned(const std::vector<InvenItem>& list, const std::string& code) {
  for (const InvenItem& item : list)
    if (item.itemcode == code) return &item;
  return nullptr;
}

class StageFlowTest : public TitleTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Server() const { return GetParam(); }
  StateManager* State() const { return Core::STATE(); }

  void ToLobby() {
    Boot(Server(), /*tutorial=*/false);
    if (Server()) {
      FirstLoginThroughTheTitle("Pilot");
    } else {
      ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
    }
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(harness->RunUntil([] { return !Core::LOADING()->IsLoading(); }, 300));
  }

  /// The lobby's stage start, then the stage until its interface is set up.
  void StartStage(const std::string& scene) {
    StateManager* state = State();
    state->nowUseCan = 2;
    state->isStageClear = false;
    state->SetCurrentPlayScene(scene);
    state->SelectStageDataDivide(scene);
    ASSERT_TRUE(state->SaveUserData());
    SceneLoadingManager* loading = Core::LOADING();
    loading->StartRoutine(loading->SceneLoadingWithAsyncUI(scene));
    ASSERT_TRUE(WaitStage(scene)) << scene;
  }
  bool WaitStage(const std::string& scene) {
    return harness->RunUntil(
        [&] {
          return kx::SceneManager::IsLoaded(scene) && InGameCore::instance &&
                 InGameCore::instance->isInGameCoreReady && GameUI::instance &&
                 GameUI::instance->skillSetOn;
        },
        1500);
  }

  /// The battle's reports, through its seam to the interface.
  static void Loot(int nuts, const std::string& code, int parts) {
    StageLinks::Current().GainNut(nuts);
    StageLinks::Current().GainPiece(code, parts);
  }
  static void ReportClear() {
    InGameCore::instance->gameClear = true;
    StageLinks::Current().GameClear();
  }

  bool WaitPanel(const std::string& panel) { return WaitShown("GameUI/" + panel, 600); }
  /// Taps the button `path` by an input script, a few frames ahead.
  void ScriptTap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    const std::int64_t at = kx::Time::frameCount() + 3;
    ASSERT_TRUE(touch->RunScript("[ { \"frame\": " + std::to_string(at) + ", \"tap\": \"" + path +
                                 "\" } ]"));
    harness->Step(6);
  }

  static std::optional<UserData> Saved() {
    if (SaveLoadData::isFirstRun()) return std::nullopt;
    return SaveLoadData::LoadUserData().record;
  }

  /// The progress values of the player's server row of a chapter stage (1 to 5).
  std::optional<std::array<std::int32_t, 3>> ServerRow(const std::string& scene) {
    BackEndManager* bm = Core::BM();
    if (bm == nullptr || bm->services() == nullptr) return std::nullopt;
    const kx::svc::Reply r = bm->services()->Server().Tables().Get(
        "Chapter_Normal_table", kx::svc::Where().Equal("stageKey", scene), 10, "");
    if (!r.IsSuccess() || r.Body()["rows"].empty()) return std::nullopt;
    const auto& row = r.Body()["rows"][0];
    std::array<std::int32_t, 3> values{};
    for (int i = 0; i < 3; ++i)
      values[i] = ServerValue::Int32(row, "stageQuestValue" + std::to_string(i + 1)).value_or(-1);
    return values;
  }
};

}  // namespace

TEST_P(StageFlowTest, AClearedChapterStageLeavesByTheLobbyButtonWithItsLootSaved) {
  ToLobby();
  StartStage("Chapter_1_2");
  const std::int64_t gold = State()->user.gold;
  const int bodyParts = Owned(State()->user.invenBodyItems, "BD_KMD_02_001")->parts;
  const int mapClears = State()->user.mainQuest.nowMapClearCount;
  GameUI::instance->questCount.enemyKill = 30;
  Loot(777, "BD_KMD_02_001", 3);
  ReportClear();
  ASSERT_TRUE(WaitPanel("Clear"));
  // A first clear of 1-2: Next, no Retry.
  EXPECT_TRUE(Shown("GameUI/Clear/NextBtn"));
  EXPECT_FALSE(Shown("GameUI/Clear/RetryBtn"));
  ScriptTap("GameUI/Clear/LobbyBtn");
  ASSERT_TRUE(LoadedScene("Lobby"));
  EXPECT_EQ(State()->currentPlayScene, "Lobby");
  EXPECT_EQ(State()->user.mainQuest.nowMapClearCount, mapClears + 1);

  // The loot is in the local file, not only in memory.
  const std::optional<UserData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->gold, gold + 777);
  EXPECT_EQ(Owned(saved->invenBodyItems, "BD_KMD_02_001")->parts, bodyParts + 3);
  const StageQuest* row = FindStageQuest(*saved, "Chapter_1_2");
  ASSERT_NE(row, nullptr);
  const StageQuest* now = FindStageQuest(State()->user, "Chapter_1_2");
  EXPECT_EQ(row->nowValue, now->nowValue);
  if (Server()) {
    // Logged in: the stage's row and the counters reached the game server.
    EXPECT_EQ(ServerRow("Chapter_1_2"), std::optional(now->nowValue));
    EXPECT_EQ(State()->user.gold, gold + 777);
  }
}

TEST_P(StageFlowTest, NextLoadsTheNextStageWithItsRecords) {
  ToLobby();
  State()->AddStageData("Chapter_1_3", EStageDataType::Zone, 4, "");
  State()->AddStageData("Chapter_1_2", EStageDataType::Zone, 1, "");
  StartStage("Chapter_1_2");
  ASSERT_TRUE(State()->dicStageDatas.contains("Chapter_1_2_0_1"));
  const int cans = State()->user.can;
  ReportClear();
  ASSERT_TRUE(WaitPanel("Clear"));
  ScriptTap("GameUI/Clear/NextBtn");
  ASSERT_TRUE(WaitStage("Chapter_1_3"));
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Chapter_1_2"));
  EXPECT_EQ(State()->currentPlayScene, "Chapter_1_3");
  EXPECT_EQ(State()->user.can, cans - 2);
  EXPECT_TRUE(State()->dicStageDatas.contains("Chapter_1_3_0_4"));
  EXPECT_FALSE(State()->dicStageDatas.contains("Chapter_1_2_0_1"));
  EXPECT_TRUE(State()->stageRetry);
}

TEST_P(StageFlowTest, AfterABonusVideoAndNextTheNextStageStillSaves) {
  ToLobby();
  Core::ADS()->AdsRequestCheck();
  ASSERT_TRUE(harness->RunUntil([] { return Core::ADS()->IsRewardBasedLoad(); }, 30));
  StartStage("Chapter_1_2");
  const std::int64_t gold = State()->user.gold;
  Loot(100, "WH_KMD_001", 1);
  ReportClear();
  ASSERT_TRUE(WaitPanel("Clear"));
  // The reward button follows a draw; this run wants it.
  harness->Find("GameUI/Clear/RewardBtn")->SetActive(true);
  ScriptTap("GameUI/Clear/RewardBtn");
  ASSERT_TRUE(harness->RunUntil([&] { return GameUI::instance->adsViewCheck; }, 600));
  ASSERT_TRUE(harness->RunUntil([&] { return !Shown("GameUI/Clear/RewardBtn"); }, 60));
  EXPECT_EQ(State()->user.gold, gold + 100);  // the bonus
  EXPECT_TRUE(State()->AdsVideoIsComplete);
  ScriptTap("GameUI/Clear/NextBtn");
  ASSERT_TRUE(WaitStage("Chapter_1_3"));
  EXPECT_FALSE(State()->AdsVideoIsComplete);
  EXPECT_EQ(State()->user.gold, gold + 200);  // and the leave grant

  // The next stage's own leave button saves again (the flag of the video is gone).
  InGameCore::instance->gainExp = 55;
  const int exp = State()->user.exp;
  StageLinks::Current().GameTimeOver();
  ASSERT_TRUE(WaitPanel("TimeOver"));
  ScriptTap("GameUI/TimeOver/LobbyBtn");
  const std::optional<UserData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->exp, exp + 55);
  ASSERT_TRUE(LoadedScene("Lobby"));
  EXPECT_EQ(Saved()->gold, gold + 200);
}

TEST_P(StageFlowTest, LoggedInAFirstClearWritesItsRetryLogAndACompletedRowIsNotSent) {
  if (!Server()) GTEST_SKIP() << "server mode only";
  ToLobby();
  GameEngine::instance->usingLog = true;
  StageQuest* row = FindStageQuest(State()->user, "Chapter_1_2");
  ASSERT_NE(row, nullptr);
  row->isClear = true;  // the lobby's star bar completed it
  const std::optional<std::array<std::int32_t, 3>> before = ServerRow("Chapter_1_2");
  ASSERT_TRUE(before);
  StartStage("Chapter_1_2");
  GameUI::instance->questCount.enemyKill = 30;
  ReportClear();
  ASSERT_TRUE(WaitPanel("Clear"));
  ScriptTap("GameUI/Clear/LobbyBtn");
  ASSERT_TRUE(LoadedScene("Lobby"));
  EXPECT_EQ(ServerRow("Chapter_1_2"), before);

  kx::svc::ServerAdmin admin((harness->dataFolder() / "game_server.db").string());
  int logs = 0;
  for (const kx::svc::GameLogEntry& log : admin.ListLogs())
    if (log.logType == "first_clear_retry_log") {
      ++logs;
      EXPECT_NE(log.params.find("\"Chapter_1_2\""), std::string::npos) << log.params;
      EXPECT_NE(log.params.find("\"1\""), std::string::npos) << log.params;
    }
  EXPECT_EQ(logs, 1);
}

INSTANTIATE_TEST_SUITE_P(BothModes, StageFlowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Server" : "LocalSave";
                         });
