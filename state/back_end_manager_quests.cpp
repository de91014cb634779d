// BackEndManager: the stage-quest tables, the quest entries and the quest counters. A read that
// finds no row (and, for the quest entries, one whose row count is not what the quest table
// expects) rebuilds the rows from the game's data and inserts them again; a read that failed on
// the server's side rebuilds nothing.
#include <array>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "services/server_value.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

namespace {

using kx::svc::Param;
using Json = BackEndManager::Json;

constexpr int kMainQuestKinds = 19;  // WeaponLevelUp (0) to MapClear (18)

std::vector<MainQuestData>* MainQuestList(MainQuest& q, int type) {
  const std::array<std::vector<MainQuestData>*, kMainQuestKinds> lists = {
      &q.weaponUpQuest,         &q.bodyUpQuest,      &q.wheelUpQuest,    &q.toolUpQuest,
      &q.generalUpQuest,        &q.spendNutQuest,    &q.spendStarQuest,  &q.summonsQuest,
      &q.watchADQuest,          &q.adventurerQuest,  &q.attendanceQuest, &q.enemyKillQuest,
      &q.bossKillQuest,         &q.treasureGetQuest, &q.stoneGetQuest,   &q.nutGetQuest,
      &q.totalCombatPointQuest, &q.playerLevelQuest, &q.mapClearQuest};
  return type >= 0 && type < kMainQuestKinds ? lists[type] : nullptr;
}

struct Counter {
  const char* column;
  std::int32_t MainQuest::*field;
};

constexpr std::array<Counter, 19> kCounters = {{
    {"nowWpUpCount", &MainQuest::nowWpUpCount},
    {"nowBdUpCount", &MainQuest::nowBdUpCount},
    {"nowWhUpCount", &MainQuest::nowWhUpCount},
    {"nowToUpCount", &MainQuest::nowToUpCount},
    {"nowGeUpCount", &MainQuest::nowGeUpCount},
    {"nowSpendNutCount", &MainQuest::nowSpendNutCount},
    {"nowSpendStarCount", &MainQuest::nowSpendStarCount},
    {"nowSummonsCount", &MainQuest::nowSummonsCount},
    {"nowAdCount", &MainQuest::nowAdCount},
    {"nowAdventureCount", &MainQuest::nowAdventureCount},
    {"nowAttendunceCount", &MainQuest::nowAttendunceCount},
    {"nowEKillCount", &MainQuest::nowEKillCount},
    {"nowBKillCount", &MainQuest::nowBKillCount},
    {"nowTreasureGetCount", &MainQuest::nowTreasureGetCount},
    {"nowStoneGetCount", &MainQuest::nowStoneGetCount},
    {"nowNutGetCount", &MainQuest::nowNutGetCount},
    {"nowCombatPointCount", &MainQuest::nowCombatPointCount},
    {"nowPlayerLevelCount", &MainQuest::nowPlayerLevelCount},
    {"nowMapClearCount", &MainQuest::nowMapClearCount},
}};

void AddCountValues(Param& p, const MainQuest& q) {
  p.Add("dailyCount", std::vector<std::int32_t>(q.dailyCount.begin(), q.dailyCount.end()))
      .Add("weeklyCount", std::vector<std::int32_t>(q.weeklyCount.begin(), q.weeklyCount.end()));
  for (const Counter& c : kCounters) p.Add(c.column, q.*c.field);
}

template <std::size_t N>
void FillCounts(const Json& row, const char* column, std::array<std::int32_t, N>& counts) {
  const auto list = ServerValue::List(ServerValue::Column(row, column));
  if (!list) return;
  for (std::size_t i = 0; i < N && i < list->size(); ++i)
    if (const auto v = ServerValue::Int32((*list)[i])) counts[i] = *v;
}

MainQuestData QuestFromRow(const Json& row) {
  MainQuestData quest;
  if (const auto key = ServerValue::Text(row, "key")) quest.key = *key;
  if (const auto type = ServerValue::Int32(row, "questType"))
    quest.eQuestType = static_cast<EQuestType>(*type);
  if (const auto clear = ServerValue::Flag(row, "isClear")) quest.isClear = *clear;
  return quest;
}

std::int32_t ExpectedCount(const StateManager& state, const std::string& name) {
  const auto it = state.dicQuestTypeCount.find(name);
  return it == state.dicQuestTypeCount.end() ? 0 : it->second;
}

// Stage-quest tables: 0 normal chapters, 1 hard chapters, 2 dungeon stages.
std::vector<std::string> StageQuestKeys(int kind) {
  std::vector<std::string> keys;
  const auto add = [&keys](const char* prefix, int firstPage, int lastPage, int stages) {
    for (int page = firstPage; page <= lastPage; ++page)
      for (int s = 1; s <= stages; ++s)
        keys.push_back(prefix + std::to_string(page) + "_" + std::to_string(s));
  };
  if (kind == 0) add("Chapter_", 1, 5, 10);
  if (kind == 1) add("Chapter_", 6, 10, 10);
  if (kind == 2) add("Stage_", 1, 3, 5);
  return keys;
}

const char* StageQuestTable(int kind) {
  return kind == 0 ? "Chapter_Normal_table" : kind == 1 ? "Chapter_Hard_table" : "Stage_table";
}

/// The 9 columns of a stage-quest row, in insert order.
Param StageQuestRow(const std::string& owner, const StageQuest& quest) {
  Param p;
  p.Add("userIndate", owner).Add("stageKey", quest.key);
  for (int i = 0; i < 3; ++i)
    p.Add("stageQuestType" + std::to_string(i + 1),
          static_cast<std::int32_t>(quest.eStageQuestTypes[i]));
  for (int i = 0; i < 3; ++i) p.Add("stageQuestValue" + std::to_string(i + 1), quest.nowValue[i]);
  p.Add("isClear", quest.isClear);
  return p;
}

/// What an update rewrites: the three values and the clear flag (never the types).
Param StageQuestProgress(const StageQuest& quest) {
  Param p;
  for (int i = 0; i < 3; ++i) p.Add("stageQuestValue" + std::to_string(i + 1), quest.nowValue[i]);
  p.Add("isClear", quest.isClear);
  return p;
}

// Each row names its own slot: an index outside the slots, or one slot twice, is as wrong as
// a missing row (a slot would stay empty or hold the wrong quest).
bool SlotIndexesValid(const std::vector<Json>& rows, std::size_t slots) {
  std::vector<bool> taken(slots, false);
  for (const Json& row : rows) {
    const std::int32_t index = ServerValue::Int32(row, "index").value_or(-1);
    if (index < 0 || static_cast<std::size_t>(index) >= slots || taken[index]) {
      kx::Debug::LogWarning("BackEndManager: quest row with slot index " + std::to_string(index) +
                            " outside the slots or repeated; the rows are rebuilt");
      return false;
    }
    taken[index] = true;
  }
  return true;
}

}  // namespace

// --- stage quests -------------------------------------------------------------------------------

void BackEndManager::InsertChapterNormalInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  const Param p = StageQuestRow(user_indate, quest);
  server->Tables().Insert("Chapter_Normal_table", p);
}

void BackEndManager::InsertChapterHardInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  const Param p = StageQuestRow(user_indate, quest);
  server->Tables().Insert("Chapter_Hard_table", p);
}

void BackEndManager::InsertStageInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  const Param p = StageQuestRow(user_indate, quest);
  server->Tables().Insert("Stage_table", p);
}

void BackEndManager::LoadChapterNormalInfo() {
  LoadStageQuests("Chapter_Normal_table", 0);
}

void BackEndManager::LoadChapterHardInfo() {
  LoadStageQuests("Chapter_Hard_table", 1);
}

void BackEndManager::LoadStageInfo() {
  LoadStageQuests("Stage_table", 2);
}

void BackEndManager::LoadStageQuests(const std::string& table, int kind) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  // Every row, not only the table's usual 50 or 15, so a longer table loses nothing.
  const ReadResult read = ReadSchema(table, Owner());
  if (read.outcome == ReadOutcome::Failed) return;
  if (read.outcome == ReadOutcome::Rows) {
    for (const Json& row : read.rows) {
      StageQuest quest;
      if (const auto key = ServerValue::Text(row, "stageKey")) quest.key = *key;
      for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        if (const auto t = ServerValue::Int32(row, "stageQuestType" + n))
          quest.eStageQuestTypes[i] = static_cast<EStageQuestType>(*t);
        if (const auto v = ServerValue::Int32(row, "stageQuestValue" + n)) quest.nowValue[i] = *v;
      }
      if (const auto clear = ServerValue::Flag(row, "isClear")) quest.isClear = *clear;
      if (kind == 0) state->AddChapterNormalQuest(quest);
      if (kind == 1) state->AddChapterHardQuest(quest);
      if (kind == 2) state->AddStageQuest(quest);
    }
    return;
  }

  // No row: rebuild the table's range from the stage-selection table.
  InitSchemaTable(table);
  std::vector<StageQuest>& list = kind == 0   ? state->user.chapterNormalQuests
                                  : kind == 1 ? state->user.chapterHardQuests
                                              : state->user.stageQuests;
  list.clear();
  const ResourceManager* rss = Tables();
  for (const std::string& key : StageQuestKeys(kind)) {
    StageQuest quest;
    quest.key = key;
    if (rss != nullptr) {
      try {
        const StageSelectData& row = rss->GetStageSelectData(key);
        for (int i = 0; i < 3; ++i) quest.eStageQuestTypes[i] = row.eStageQuestType[i];
      } catch (const KeyNotFound& e) {
        kx::Debug::LogError(std::string(StageQuestTable(kind)) + " rebuild: " + e.what());
      }
    }
    list.push_back(quest);
  }
  for (const StageQuest& quest : list) {
    if (kind == 0) InsertChapterNormalInfo(quest);
    if (kind == 1) InsertChapterHardInfo(quest);
    if (kind == 2) InsertStageInfo(quest);
  }
}

void BackEndManager::UpdateChapterNormalInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("stageKey", quest.key);
  const Param p = StageQuestProgress(quest);
  server->Tables().Update("Chapter_Normal_table", where, p);
}

void BackEndManager::UpdateChapterHardInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("stageKey", quest.key);
  const Param p = StageQuestProgress(quest);
  server->Tables().Update("Chapter_Hard_table", where, p);
}

void BackEndManager::UpdateStageInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("stageKey", quest.key);
  const Param p = StageQuestProgress(quest);
  server->Tables().Update("Stage_table", where, p);
}

// --- quest entries ------------------------------------------------------------------------------

void BackEndManager::InsertQuestInfo(const MainQuestData& data, int intervalType, int listIndex) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate)
      .Add("intervalType", static_cast<std::int32_t>(intervalType))
      .Add("key", data.key)
      .Add("questType", static_cast<std::int32_t>(data.eQuestType))
      .Add("isClear", data.isClear)
      .Add("index", static_cast<std::int32_t>(listIndex));
  server->Tables().Insert("QuestInfo_table", p);
}

void BackEndManager::LoadDailyQuestInfo() {
  LoadIntervalQuests(0);
}

void BackEndManager::LoadWeeklyQuestInfo() {
  LoadIntervalQuests(1);
}

void BackEndManager::LoadIntervalQuests(int intervalType) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("intervalType", static_cast<std::int32_t>(intervalType));
  const ReadResult read = ReadSchema("QuestInfo_table", where);
  if (read.outcome == ReadOutcome::Failed) return;
  const std::int32_t expected = ExpectedCount(*state, intervalType == 0 ? "Daily" : "Weekly");
  const MainQuest& q = state->user.mainQuest;
  const std::size_t slots = intervalType == 0 ? q.dailyQuest.size() : q.weeklyQuest.size();
  if (read.outcome == ReadOutcome::Rows &&
      static_cast<std::int32_t>(read.rows.size()) == expected &&
      SlotIndexesValid(read.rows, slots)) {
    for (const Json& row : read.rows) {
      const std::int32_t index = ServerValue::Int32(row, "index").value_or(-1);
      if (intervalType == 0)
        state->AddDailyQuest(QuestFromRow(row), index);
      else
        state->AddWeeklyQuest(QuestFromRow(row), index);
    }
    return;
  }
  if (read.outcome == ReadOutcome::Rows) DeleteRowsById("QuestInfo_table", read.rows);
  RebuildIntervalQuests(intervalType);
}

void BackEndManager::RebuildIntervalQuests(int intervalType) {
  StateManager* state = State();
  const ResourceManager* rss = Tables();
  if (state == nullptr) return;
  MainQuest& q = state->user.mainQuest;
  const std::vector<QuestData>* rows = nullptr;
  if (rss != nullptr)
    rows = intervalType == 0 ? &rss->questInfo.dailyQuestData : &rss->questInfo.weeklyQuestData;
  const int slots = intervalType == 0 ? static_cast<int>(q.dailyQuest.size())
                                      : static_cast<int>(q.weeklyQuest.size());
  for (int slot = 0; slot < slots; ++slot) {
    MainQuestData entry;
    if (rows != nullptr && slot < static_cast<int>(rows->size())) {
      entry.key = (*rows)[slot].key;
      entry.eQuestType = (*rows)[slot].eQuestType;
    }
    MainQuestData& target = intervalType == 0 ? q.dailyQuest[slot] : q.weeklyQuest[slot];
    target = entry;
  }
  for (int slot = 0; slot < slots; ++slot)
    InsertQuestInfo(intervalType == 0 ? q.dailyQuest[slot] : q.weeklyQuest[slot], intervalType,
                    slot);
}

void BackEndManager::LoadMainQuestInfo(int questType) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("intervalType", static_cast<std::int32_t>(2));
  where.Equal("questType", static_cast<std::int32_t>(questType));
  const ReadResult read = ReadSchema("QuestInfo_table", where);
  if (read.outcome == ReadOutcome::Failed) return;
  // A kind the quest table has no quest of expects 0 rows: any rows of it are removed.
  const std::int32_t expected = ExpectedCount(*state, MainQuestTypeReturn(questType));
  if (read.outcome == ReadOutcome::Rows &&
      static_cast<std::int32_t>(read.rows.size()) == expected) {
    for (const Json& row : read.rows) state->AddMainQuest(QuestFromRow(row));
    return;
  }
  if (read.outcome == ReadOutcome::Rows) DeleteRowsById("QuestInfo_table", read.rows);
  MainQuestErrorSync(questType);
}

void BackEndManager::MainQuestErrorSync(int questType) {
  StateManager* state = State();
  if (state == nullptr) return;
  std::vector<MainQuestData>* list = MainQuestList(state->user.mainQuest, questType);
  if (list == nullptr) return;
  list->clear();
  if (const ResourceManager* rss = Tables()) {
    for (const QuestData& row : rss->questInfo.mainQuestData) {
      if (static_cast<int>(row.eQuestType) != questType) continue;
      MainQuestData entry;
      entry.key = row.key;
      entry.eQuestType = row.eQuestType;
      list->push_back(entry);
    }
  }
  for (int i = 0; i < static_cast<int>(list->size()); ++i) InsertQuestInfo((*list)[i], 2, i);
}

std::string BackEndManager::MainQuestTypeReturn(int questType) {
  static const std::array<const char*, kMainQuestKinds> kNames = {
      "WeaponLevelUp", "BodyLevelUp",      "WheelLevelUp", "ToolLevelUp", "GeneralLevelUp",
      "SpendNut",      "SpendStar",        "Summons",      "WatchAD",     "Adventurer",
      "Attendance",    "EnemyKill",        "BossKill",     "TreasureGet", "StoneGet",
      "NutGet",        "TotalCombatPoint", "PlayerLevel",  "MapClear"};
  return questType >= 0 && questType < kMainQuestKinds ? kNames[questType] : "";
}

void BackEndManager::UpdateQuestInfo(const MainQuestData& data, int intervalType, int listIndex) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("key", data.key);
  where.Equal("intervalType", static_cast<std::int32_t>(intervalType));
  where.Equal("index", static_cast<std::int32_t>(listIndex));
  Param p;
  p.Add("isClear", data.isClear);
  server->Tables().Update("QuestInfo_table", where, p);
}

void BackEndManager::UpdateQuestData(const MainQuestData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("key", data.key);
  where.Equal("questType", static_cast<std::int32_t>(data.eQuestType));
  Param p;
  p.Add("isClear", data.isClear);
  server->Tables().Update("QuestInfo_table", where, p);
}

void BackEndManager::InsertQuestData(const MainQuestData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate)
      .Add("key", data.key)
      .Add("questType", static_cast<std::int32_t>(data.eQuestType))
      .Add("isClear", data.isClear);
  server->Tables().Insert("QuestData_table", p);
}

// --- quest counters -----------------------------------------------------------------------------

void BackEndManager::InsertQuestCount(const MainQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddCountValues(p, quest);
  server->Tables().Insert("QuestCountV2_table", p);
}

void BackEndManager::LoadQuestCount() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadSchema("QuestCountV2_table", Owner(), 1);
  if (read.outcome == ReadOutcome::Failed) return;
  if (read.outcome == ReadOutcome::NoRow) {
    InitSchemaTable("QuestCountV2_table");
    InsertQuestCount(state->user.mainQuest);
    return;
  }
  const Json& row = read.rows.front();
  MainQuest& q = state->user.mainQuest;
  FillCounts(row, "dailyCount", q.dailyCount);
  FillCounts(row, "weeklyCount", q.weeklyCount);
  for (const Counter& c : kCounters)
    if (const auto v = ServerValue::Int32(row, c.column)) q.*c.field = *v;
}

void BackEndManager::UpdateQuestCount(const MainQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  AddCountValues(p, quest);
  server->Tables().Update("QuestCountV2_table", Owner(), p);
}
