// The star bars as a player meets them, in local-save and in server mode: from the title into the
// lobby, the chapter page's first bar short of its first tier, then after a further clear (the
// stage's quests met, as the stage end leaves the record) the lobby loaded again: the first tier
// open, claimed by an input script, announced, granted once, saved; the hard dungeon's bar
// claimed without a pop-up; and a further load draws the taken tiers dark. After each claim the
// server's user-state columns, stage rows and asset row match the record. kx::Clock is pinned.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "engine/ui/image.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "services/server_value.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kMain = "Lobby/Pages/MainLobby";
const std::string kChapterBar = "Lobby/Pages/ChapterPage/Content/Panels/Normal/Chapter_1/StarBar";
const std::string kDungeon = "Lobby/Pages/AdventurePage";
const std::string kHardBar = kDungeon + "/Content/Panels/Hard/StarBar";
const std::string kPop = "Lobby/Popups/StarRewardPop";

class StarRewardE2E : public lobby_e2e::LobbyRunTest {
 protected:
  /// The lobby (re)loaded and its main page settled.
  void EnterLobby() {
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
    harness->Step(10);
  }

  /// Stage `key` played with every quest met, as the stage end leaves the record.
  void MeetQuests(const std::string& key) {
    StageQuest* row = FindStageQuest(User(), key);
    ASSERT_NE(row, nullptr) << key;
    row->nowValue = Core::RSS()->GetStageSelectData(key).stageQuestValue;
    const StageKey stage = StageKey::Parse(key);
    if (stage.IsChapter())
      (*ChapterClearList(User().firstExample, stage.chapter))[stage.stage - 1] = true;
  }

  bool Interactive(const std::string& path) {
    const kx::GameObject* o = harness->Find(path);
    const auto* button = o != nullptr ? o->GetComponent<kx::Button>() : nullptr;
    return button != nullptr && button->interactable;
  }
  std::string Material(const std::string& path) {
    const kx::GameObject* o = harness->Find(path);
    const auto* image = o != nullptr ? o->GetComponent<kx::Image>() : nullptr;
    return image != nullptr ? image->material : "?";
  }

  /// The first row of a server table of this player matching `where`.
  ServerValue::Json ServerRow(const std::string& table, kx::svc::Where where = kx::svc::Where()) {
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().Get(table, where, 10, "");
    EXPECT_TRUE(reply.IsSuccess()) << table;
    if (!reply.IsSuccess() || reply.Body()["rows"].empty()) return {};
    return reply.Body()["rows"][0];
  }
  static std::vector<bool> FlagList(const ServerValue::Json& row, const std::string& column) {
    std::vector<bool> out;
    const auto list = ServerValue::List(ServerValue::Column(row, column));
    if (!list) return out;
    for (const ServerValue::Json* item : *list)
      out.push_back(ServerValue::Flag(item).value_or(false));
    return out;
  }

  /// The server's user-state row and asset row against the record (server mode only).
  void ServerMatchesRecord(const std::string& when) {
    if (!GetParam()) return;
    SCOPED_TRACE(when);
    const ServerValue::Json state = ServerRow("UserState_table");
    const FirstExample& f = User().firstExample;
    const std::vector<std::pair<std::string, const std::array<bool, 3>*>> columns = {
        {"chapter1Reward", &f.chapter1_Reward},
        {"chapter2Reward", &f.chapter2_Reward},
        {"stageNormalReward", &f.stage_Normal_Reward},
        {"stageHardReward", &f.stage_Hard_Reward},
        {"stageCrazyReward", &f.stage_Crazy_Reward}};
    for (const auto& [column, flags] : columns)
      EXPECT_EQ(FlagList(state, column), std::vector<bool>(flags->begin(), flags->end())) << column;
    const ServerValue::Json asset = ServerRow("User_asset");
    EXPECT_EQ(ServerValue::Int64(asset, "gold").value_or(-1), User().gold);
    EXPECT_EQ(ServerValue::Int64(asset, "cash").value_or(-1), User().cash);
  }
  void ServerStageCleared(const std::string& table, const std::string& key, bool cleared) {
    if (!GetParam()) return;
    kx::svc::Where where;
    where.Equal("stageKey", key);
    EXPECT_EQ(ServerValue::Flag(ServerRow(table, where), "isClear").value_or(false), cleared)
        << key;
  }
};

TEST_P(StarRewardE2E, TiersOpenAfterClearsAreClaimedOnceAndDrawnTakenAtTheNextLoad) {
  StartAtTitle();
  FirstExample& flags = User().firstExample;
  // Three stages of chapter 1 played with every quest met: 9 stars, one short of the first tier.
  for (int s = 1; s <= 3; ++s) MeetQuests("Chapter_1_" + std::to_string(s));
  TapByScript({"Canvas/Touch"}, 2);
  ASSERT_TRUE(LoadedScene("Lobby"));
  ASSERT_TRUE(MainPageSettled());
  harness->Step(10);

  TapByScript({kMain + "/Content/StageBtn"}, 10);
  EXPECT_EQ(TextAt(kChapterBar + "/Label"), "9 / 30");
  EXPECT_FALSE(Interactive(kChapterBar + "/Tier_0"));
  EXPECT_FALSE(Shown(kChapterBar + "/Effect_0"));
  EXPECT_TRUE(FindStageQuest(User(), "Chapter_1_3")->isClear) << "the bar completes met stages";
  ServerStageCleared("Chapter_Normal_table", "Chapter_1_3", true);

  // A fourth clear; the next lobby load counts 12 and opens the first tier.
  MeetQuests("Chapter_1_4");
  EnterLobby();
  TapByScript({kMain + "/Content/StageBtn"}, 10);
  EXPECT_EQ(TextAt(kChapterBar + "/Label"), "12 / 30");
  EXPECT_TRUE(Interactive(kChapterBar + "/Tier_0"));
  EXPECT_TRUE(Shown(kChapterBar + "/Effect_0"));
  EXPECT_FALSE(Interactive(kChapterBar + "/Tier_1"));
  ServerStageCleared("Chapter_Normal_table", "Chapter_1_4", true);
  ServerStageCleared("Chapter_Normal_table", "Chapter_1_5", false);

  const StarReward& chapterRow = *Core::RSS()->GetStarReward("Chapter_1");
  const std::int64_t gold = User().gold;
  const std::int32_t nutGets = User().mainQuest.nowNutGetCount;
  TapByScript({kChapterBar + "/Tier_0"}, 5);
  ASSERT_TRUE(Shown(kPop));
  EXPECT_EQ(TextAt(kPop + "/Panel/Content/Name"),
            "너트 " + std::to_string(chapterRow.reward1) + "개");
  EXPECT_EQ(User().gold, gold + chapterRow.reward1);
  EXPECT_EQ(User().mainQuest.nowNutGetCount, nutGets + chapterRow.reward1);
  EXPECT_EQ(flags.chapter1_Reward, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(Material(kChapterBar + "/Tier_0"), "Black");
  EXPECT_FALSE(Shown(kChapterBar + "/Effect_0"));
  {
    const SaveLoadResult<UserData> saved = SaveLoadData::LoadUserData();
    ASSERT_TRUE(saved.record.has_value());
    EXPECT_EQ(saved.record->firstExample.chapter1_Reward, flags.chapter1_Reward);
    EXPECT_EQ(saved.record->gold, User().gold) << "a chapter claim is saved at once";
  }
  ServerMatchesRecord("after the chapter claim");
  TapByScript({kPop + "/Panel/Content/OkBtn"}, 5);
  EXPECT_FALSE(Shown(kPop));
  TapByScript({kChapterBar + "/Tier_0"}, 5);
  EXPECT_FALSE(Shown(kPop)) << "a taken tier is not granted again";
  EXPECT_EQ(User().gold, gold + chapterRow.reward1);

  // The hard dungeon: two stages met make 6 stars, its first tier; claimed without a pop-up.
  for (int s = 1; s <= 2; ++s) MeetQuests("Stage_2_" + std::to_string(s));
  EnterLobby();
  TapByScript({"Lobby/LeftSideBar/AdventureTap", kDungeon + "/Content/HardTab"}, 15);
  EXPECT_EQ(TextAt(kHardBar + "/Label"), "6 / 15");
  ASSERT_TRUE(Interactive(kHardBar + "/Tier_0"));
  ServerStageCleared("Stage_table", "Stage_2_2", true);
  const StarReward& hardRow = *Core::RSS()->GetStarReward("Stage_2");
  const std::int64_t before = User().gold;
  TapByScript({kHardBar + "/Tier_0", kHardBar + "/Tier_0"}, 5);
  EXPECT_FALSE(Shown(kPop));
  EXPECT_EQ(User().gold, before + hardRow.reward1);
  EXPECT_EQ(flags.stage_Hard_Reward, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(flags.stage_Normal_Reward, (std::array<bool, 3>{}));
  EXPECT_EQ(flags.stage_Crazy_Reward, (std::array<bool, 3>{}));
  {
    const SaveLoadResult<UserData> saved = SaveLoadData::LoadUserData();
    ASSERT_TRUE(saved.record.has_value());
    EXPECT_EQ(saved.record->firstExample.stage_Hard_Reward, (std::array<bool, 3>{}))
        << "a dungeon claim waits for the next save point";
  }
  ServerMatchesRecord("after the dungeon claim");
  ASSERT_TRUE(Core::STATE()->SaveUserData());

  // The next load draws both taken tiers dark and offers them no more.
  EnterLobby();
  TapByScript({kMain + "/Content/StageBtn"}, 10);
  EXPECT_EQ(TextAt(kChapterBar + "/Label"), "12 / 30");
  EXPECT_EQ(Material(kChapterBar + "/Tier_0"), "Black");
  EXPECT_FALSE(Interactive(kChapterBar + "/Tier_0"));
  EXPECT_FALSE(Shown(kChapterBar + "/Effect_0"));
  ServerMatchesRecord("at the next load");
}

INSTANTIATE_TEST_SUITE_P(BothModes, StarRewardE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
