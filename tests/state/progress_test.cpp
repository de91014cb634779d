// Quest counters, quest lists, stage records, time stamps and the scene hand-over values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/foundation/table_test_util.h"
#include "tests/state/state_test_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Targets chosen so that every slot's cap differs from its neighbours'.
constexpr std::array<int, 6> kDailyTargets = {3, 4, 5, 2, 6, 5};
// The position in each array is the quest slot, and the counter cases below rely on these numbers:
// weekly slot 1 stops at 20 and slot 2 at 7. Changing a target means changing the wanted values
// too.
constexpr std::array<int, 11> kWeeklyTargets = {10, 20, 7, 5, 6, 1000, 900, 10, 500, 12, 10};

// Builds one quest row as JSON text for the table loader, with all rewards zero. The key is pasted
// in without escaping, so it must not contain quotes or backslashes.
std::string QuestRow(const std::string& key, int type, int target) {
  return R"({"key":")" + key + R"(","eQuestType":)" + std::to_string(type) + R"(,"targetValue":)" +
         std::to_string(target) +
         R"(,"playerExpValue":0,"nutValue":0,"starValue":0,"brandValue_KMD":0,)"
         R"("brandValue_288":0,"brandValue_IMT":0,"brandValue_SVH":0,"itemKeys":["","",""],)"
         R"("itemValues":[0,0,0]})";
}

// Gives the quest tests a second state manager with small tables of their own, while tests that
// need no special targets use the inherited one.
class ProgressTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    std::string daily, weekly;
    for (int i = 0; i < 6; ++i)
      daily += (i ? "," : "") + QuestRow("DQ_T_" + std::to_string(i), 0, kDailyTargets[i]);
    for (int i = 0; i < 11; ++i)
      weekly += (i ? "," : "") + QuestRow("WQ_T_" + std::to_string(i), 0, kWeeklyTargets[i]);
    // Two weapon rows and one each of the other kinds let the count test tell table rows apart
    // from the quests a user holds.
    const std::string main =
        QuestRow("MQ_WeaponLevelUp_1", 0, 1) + "," + QuestRow("MQ_WeaponLevelUp_2", 0, 2) + "," +
        QuestRow("MQ_MapClear_1", 18, 1) + "," + QuestRow("MQ_MissionComplete_1", 19, 1);
    LoadFromText(tables_.questInfo, R"({"dailyQuestData":[)" + daily + R"(],"weeklyQuestData":[)" +
                                        weekly + R"(],"mainQuestData":[)" + main +
                                        R"(],"questText":[]})");
    holder = MakeHolder(&tables_);
    // The user's slots get only their keys; the targets stand in the table rows with the same
    // keys. Each key must therefore exist in the tables for a counter to have a cap.
    for (int i = 0; i < 6; ++i)
      holder->user.mainQuest.dailyQuest[i].key = "DQ_T_" + std::to_string(i);
    for (int i = 0; i < 11; ++i)
      holder->user.mainQuest.weeklyQuest[i].key = "WQ_T_" + std::to_string(i);
  }

  // A member and not a local of SetUp, because the holder is given its address and uses it during
  // the test body.
  ResourceManager tables_;
  StateManager* holder = nullptr;
};

// One counting operation with values before and after. A slot of -1 means that no daily or weekly
// counter may move, and a null total means that no running total is checked.
struct CounterCase {
  const char* name;
  std::function<void(StateManager&)> op;
  int daily;  // slot the operation counts, or -1
  int weekly;
  // The order matters, since the rows are filled by position. The body row reads: daily slot 1
  // goes from 0 to 1, weekly slot 1 from 19 to its target of 20, and the total from 4 to 5.
  std::int32_t startDaily, startWeekly, wantDaily, wantWeekly;
  std::int32_t MainQuest::*total;
  std::int32_t startTotal, wantTotal;
};

TEST_F(ProgressTest, CountersStopAtTheirOwnSlotsTargetWhileTotalsRunOn) {
  using M = MainQuest;
  // Slots clamp but totals do not: 900 + 500 spent nuts give 1000 in the slot and 500 in the
  // total, and 498 + 7 kills give 500 while the total goes from 10 to 17. Combat power and account
  // level keep the larger value instead of adding, and a total saturates at INT32_MAX instead of
  // wrapping.
  const std::vector<CounterCase> cases = {
      {"weapon at its daily target", [](StateManager& s) { s.AddWeaponUpCount(); }, 0, 0, 3, 0, 3,
       1, &M::nowWpUpCount, 0, 1},
      {"body reaches its weekly target", [](StateManager& s) { s.AddBodyUpCount(); }, 1, 1, 0, 19,
       1, 20, &M::nowBdUpCount, 4, 5},
      {"weekly wheel capped by the wheel quest, not the body quest",
       [](StateManager& s) { s.AddWheelUpCount(); }, 2, 2, 0, 7, 1, 7, &M::nowWhUpCount, 0, 1},
      {"tool", [](StateManager& s) { s.AddToolUpCount(); }, -1, 3, 0, 4, 0, 5, &M::nowToUpCount, 0,
       1},
      {"general at target", [](StateManager& s) { s.AddGeneralUpCount(); }, -1, 4, 0, 6, 0, 6,
       &M::nowGeUpCount, 0, 1},
      {"spent nuts clamp at the target", [](StateManager& s) { s.AddSpendNutCount(500); }, -1, 5, 0,
       900, 0, 1000, &M::nowSpendNutCount, 0, 500},
      {"spent nuts at the target stay", [](StateManager& s) { s.AddSpendNutCount(500); }, -1, 5, 0,
       1000, 0, 1000, &M::nowSpendNutCount, 500, 1000},
      {"spent star candy", [](StateManager& s) { s.AddSpendStarCount(100); }, -1, 6, 0, 0, 0, 100,
       &M::nowSpendStarCount, 0, 100},
      {"ads count daily and weekly", [](StateManager& s) { s.AddWatchAdCount(); }, 3, 7, 1, 0, 2, 1,
       &M::nowAdCount, 0, 1},
      {"enemy kills clamp", [](StateManager& s) { s.AddEnemyKillCount(7); }, -1, 8, 0, 498, 0, 500,
       &M::nowEKillCount, 10, 17},
      {"boss kills clamp daily", [](StateManager& s) { s.AddBossKillCount(2); }, 4, -1, 5, 0, 6, 0,
       &M::nowBKillCount, 0, 2},
      {"treasures", [](StateManager& s) { s.AddTreasureGetCount(3); }, -1, 9, 0, 0, 0, 3,
       &M::nowTreasureGetCount, 0, 3},
      {"all dailies done", [](StateManager& s) { s.DailyMissionComplete(); }, 5, -1, 5, 0, 5, 0,
       nullptr, 0, 0},
      {"all weeklies done", [](StateManager& s) { s.WeeklyMissionComplete(); }, -1, 10, 0, 9, 0, 10,
       nullptr, 0, 0},
      {"summons", [](StateManager& s) { s.AddSummonsCount(10); }, -1, -1, 0, 0, 0, 0,
       &M::nowSummonsCount, 5, 15},
      {"adventures", [](StateManager& s) { s.AddAdventurerCount(2); }, -1, -1, 0, 0, 0, 0,
       &M::nowAdventureCount, 0, 2},
      {"attendance", [](StateManager& s) { s.AddAttendanceCount(); }, -1, -1, 0, 0, 0, 0,
       &M::nowAttendunceCount, 27, 28},
      {"stones", [](StateManager& s) { s.AddStoneGetCount(50); }, -1, -1, 0, 0, 0, 0,
       &M::nowStoneGetCount, 0, 50},
      {"nuts got", [](StateManager& s) { s.AddNutGetCount(300); }, -1, -1, 0, 0, 0, 0,
       &M::nowNutGetCount, 0, 300},
      {"map clears", [](StateManager& s) { s.AddMapClearCount(); }, -1, -1, 0, 0, 0, 0,
       &M::nowMapClearCount, 0, 1},
      {"combat power keeps its maximum", [](StateManager& s) { s.AddCombatPointCount(1200); }, -1,
       -1, 0, 0, 0, 0, &M::nowCombatPointCount, 1500, 1500},
      {"combat power rises", [](StateManager& s) { s.AddCombatPointCount(1600); }, -1, -1, 0, 0, 0,
       0, &M::nowCombatPointCount, 1500, 1600},
      {"account level keeps its maximum", [](StateManager& s) { s.AddPlayerLevelCount(3); }, -1, -1,
       0, 0, 0, 0, &M::nowPlayerLevelCount, 5, 5},
      {"totals stop at the 32-bit range", [](StateManager& s) { s.AddNutGetCount(INT32_MAX); }, -1,
       -1, 0, 0, 0, 0, &M::nowNutGetCount, 10, INT32_MAX},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainQuest& q = holder->user.mainQuest;
    // The holder is shared by all cases, so every slot is zeroed first. Of the totals, only the
    // one under test is set, and the others keep what earlier cases left.
    q.dailyCount = {};
    q.weeklyCount = {};
    if (c.daily >= 0) q.dailyCount[c.daily] = c.startDaily;
    if (c.weekly >= 0) q.weeklyCount[c.weekly] = c.startWeekly;
    if (c.total) q.*c.total = c.startTotal;
    c.op(*holder);
    // Every slot is checked, not just the counted one, so an operation that also touches a
    // neighbour fails.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(q.dailyCount[i], i == c.daily ? c.wantDaily : 0) << i;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(q.weeklyCount[i], i == c.weekly ? c.wantWeekly : 0) << i;
    if (c.total) {
      EXPECT_EQ(q.*c.total, c.wantTotal);
    }
  }
}

// Quests are added in the order 10, 9, 1. Sorting the keys as text would give 1, 10, 9, so the
// expected 1, 9, 10 shows that the number at the end is compared as a number.
TEST_F(ProgressTest, QuestListsAndTheirSort) {
  MainQuestData quest;
  quest.key = "MQ_WeaponLevelUp_10";
  holder->AddMainQuest(quest);
  quest.key = "MQ_WeaponLevelUp_9";
  holder->AddMainQuest(quest);
  quest.key = "MQ_WeaponLevelUp_1";
  holder->AddMainQuest(quest);
  // The type picks the list, not the key. The next two adds keep the map-clear key but change the
  // type, and the map-clear list must still hold one quest.
  quest.eQuestType = EQuestType::MapClear;
  quest.key = "MQ_MapClear_2";
  holder->AddMainQuest(quest);
  quest.eQuestType = EQuestType::MissionComplete;  // not stored
  holder->AddMainQuest(quest);
  quest.eQuestType = EQuestType::None;
  holder->AddMainQuest(quest);
  holder->MainQuestSort();
  std::vector<std::string> keys;
  for (const MainQuestData& q : holder->user.mainQuest.weaponUpQuest) keys.push_back(q.key);
  EXPECT_THAT(keys, ElementsAre("MQ_WeaponLevelUp_1", "MQ_WeaponLevelUp_9", "MQ_WeaponLevelUp_10"));
  ASSERT_EQ(holder->user.mainQuest.mapClearQuest.size(), 1u);

  quest.key = "WQ_X";
  // Slot 10 is the last of the eleven weekly slots, so 11 is the first index past the end and -1
  // lies just before the start.
  holder->AddWeeklyQuest(quest, 10);
  holder->AddWeeklyQuest(quest, 11);  // no such slot: ignored
  holder->AddDailyQuest(quest, -1);
  EXPECT_EQ(holder->user.mainQuest.weeklyQuest[10].key, "WQ_X");

  // The counts come from the tables and not from the user's lists: there are 2 weapon rows
  // although the user holds 3 weapon quests, and 1 mission row although that quest was not stored.
  holder->QuestAllCountCheck();
  EXPECT_EQ(holder->dicQuestTypeCount.at("Daily"), 6);
  EXPECT_EQ(holder->dicQuestTypeCount.at("Weekly"), 11);
  EXPECT_EQ(holder->dicQuestTypeCount.at("WeaponLevelUp"), 2);
  EXPECT_EQ(holder->dicQuestTypeCount.at("MapClear"), 1);
  EXPECT_EQ(holder->dicQuestTypeCount.at("MissionComplete"), 1);
}

TEST_F(ProgressTest, StageRecordsAreNamedAndKeptOncePerKeyNumberAndType) {
  LogIn();
  // Drops earlier log lines, so the count of the record name below covers only this test.
  kx::Debug::ClearRecent();
  // The name joins key, type and number, as in Chapter_1_1_0_2 for a zone. A dialogue uses its
  // text in place of the number, giving Prolog_3_P1. The repeated call finds the name taken and
  // neither stores, sends nor logs it again.
  state->AddStageData("Chapter_1_1", EStageDataType::Zone, 2, "");
  state->AddStageData("Chapter_1_1", EStageDataType::Zone, 2, "");
  state->AddStageData("Chapter_1_1", EStageDataType::Boss, 2, "");
  state->AddStageData("Prolog", EStageDataType::Dialogue, 0, "P1");
  EXPECT_EQ(state->user.stageDatas.size(), 3u);
  EXPECT_THAT(
      calls, ElementsAre("InsertStageDataInfo Chapter_1_1_0_2",
                         "InsertStageDataInfo Chapter_1_1_2_2", "InsertStageDataInfo Prolog_3_P1"));
  const auto lines = kx::Debug::RecentLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Chapter_1_1_0_2"), 1);
  std::vector<std::string> names;
  for (const auto& [name, record] : state->dicStageDatas) names.push_back(name);
  EXPECT_THAT(names, UnorderedElementsAre("Chapter_1_1_0_2", "Chapter_1_1_2_2", "Prolog_3_P1"));

  calls.clear();
  // Loading adds to the user's records only: the total goes from 3 to 4, nothing is sent, and the
  // dictionary keeps its 3 names until a stage is selected.
  state->AddStageDataInLoad("Chapter_2_1", EStageDataType::Portal, 1, "");
  state->AddStageDataInLoad("Chapter_2_1", EStageDataType::Portal, 1, "");
  state->AddStageDataInLoad("Prolog", EStageDataType::Dialogue, 0, "P2");  // skipped
  EXPECT_EQ(state->user.stageDatas.size(), 4u);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(state->dicStageDatas.size(), 3u);

  // Selecting a stage rebuilds the dictionary from the stored records of that key, so the three
  // older names disappear and the loaded one appears.
  state->SelectStageDataDivide("Chapter_2_1");
  ASSERT_EQ(state->dicStageDatas.size(), 1u);
  EXPECT_EQ(state->dicStageDatas.begin()->first, "Chapter_2_1_1_1");
}

// Going from a stage to the lobby and back puts the same stage two loads ago, which counts as a
// retry. The lobby loads count as well, hence 1, 1, 2, 3, 4, and a different stage resets the
// counter to 1.
TEST_F(ProgressTest, RetryCounterComparesWithTheSceneTwoLoadsBack) {
  std::vector<int> counts;
  for (const char* scene :
       {"Lobby", "Chapter_1_1", "Lobby", "Chapter_1_1", "Lobby", "Chapter_1_2"}) {
    state->SetCurrentPlayScene(scene);
    counts.push_back(state->retryCountForClearStage);
  }
  EXPECT_THAT(counts, ElementsAre(1, 1, 2, 3, 4, 1));
  EXPECT_EQ(state->prevPlayScene, "Lobby");
  EXPECT_EQ(state->currentPlayScene, "Chapter_1_2");
}

TEST_F(ProgressTest, TimeStampSettersWriteTheTimeFile) {
  using Setter = std::function<void(StateManager&, kx::DateTime)>;
  // Each setter is paired with the one field it should write, so a new time stamp needs only a new
  // row here.
  const std::vector<std::pair<Setter, kx::DateTime TimeRecord::*>> setters = {
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordCan(t); }, &TimeRecord::canUtcTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordToken(t); }, &TimeRecord::tokenUtcTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordAttendance(t); },
       &TimeRecord::attendanceTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordNeedPack(t); },
       &TimeRecord::needPackTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordHurryPack(t); },
       &TimeRecord::hurryPackTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordCanAds(t); }, &TimeRecord::canAdsTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordStoneAds(t); },
       &TimeRecord::stoneAdsTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordWarhorn(t); },
       &TimeRecord::warhornTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordDayQuest(t); },
       &TimeRecord::dayQuestTime},
      {[](StateManager& s, kx::DateTime t) { s.SetTimeRecordWeekQuest(t); },
       &TimeRecord::weekQuestTime},
  };
  int day = 1;
  for (const auto& [set, field] : setters) {
    // The day rises with each row, so every field gets its own stamp and a setter that wrote to
    // the wrong field would be caught.
    const kx::DateTime stamp(2025, 3, day++, 8, 30, 0, 0, kx::DateTimeKind::Utc);
    set(*state, stamp);
    const auto stored = SaveLoadData::LoadTimeRecord();
    ASSERT_EQ(stored.status, ESaveLoadStatus::Loaded);
    EXPECT_EQ((*stored.record).*field, stamp);
    // Comparing the whole record shows that the file also keeps the stamps from the earlier
    // setters.
    EXPECT_EQ(*stored.record, state->timeRecord);
  }

  // With the old file gone, a successful load can only come from the write made by the next call.
  std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::timeFile));
  state->SetTimeRecordReviewValue(9);  // no flag, still written
  auto stored = SaveLoadData::LoadTimeRecord();
  ASSERT_EQ(stored.status, ESaveLoadStatus::Loaded);
  EXPECT_EQ(*stored.record, state->timeRecord);
  // Values count from 0 but the flags from 1: 0 sets the first flag and 8 the ninth. The first
  // flag must survive the second call.
  state->SetTimeRecordReviewValue(0);
  state->SetTimeRecordReviewValue(8);
  stored = SaveLoadData::LoadTimeRecord();
  EXPECT_TRUE(stored.record->reviewPopCheck1);
  EXPECT_FALSE(stored.record->reviewPopCheck2);
  EXPECT_TRUE(stored.record->reviewPopCheck9);
}

TEST_F(ProgressTest, GameTimeIsServerTimeWhileLoggedInElseDeviceUtcPlusNine) {
  // The time is read once and later compared for equality, which works only because the test clock
  // does not move between calls.
  const kx::DateTime device = kx::Clock::UtcNow();
  EXPECT_EQ(state->GetGameTime(), device.AddHours(9));
  EXPECT_EQ(StateManager::DeviceTimePlus9(), device.AddHours(9));

  RecordingSync* server = LogIn();
  server->serverTime = kx::DateTime(2030, 5, 6, 7, 8, 9, 0, kx::DateTimeKind::Utc);
  // Server time is returned as it is; the nine hours are added only to the device's time.
  EXPECT_EQ(state->GetGameTime(), *server->serverTime);
  server->serverTime.reset();  // the server gave no time: the device's rule, logged
  EXPECT_EQ(state->GetGameTime(), device.AddHours(9));
  server->loggedIn = false;
  // A server time is set again, so the fallback here is due to the missing login and not to a
  // missing time.
  server->serverTime = kx::DateTime(2030, 5, 6, 7, 8, 9, 0, kx::DateTimeKind::Utc);
  EXPECT_EQ(state->GetGameTime(), device.AddHours(9));
}

}  // namespace
