// BackEndManager: the stage-quest tables, the quest entries and the quest counters. A read that
// finds no row (and, for the quest entries, one whose row count is not what the quest table
// expects) rebuilds the rows from the game's data and inserts them again; a read that failed on
// the server's side rebuilds nothing.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/debug.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/back_end_manager.h"
#include "state/server_columns.h"
#include "state/state_manager.h"

namespace {

using kx::svc::Param;
using Json = BackEndManager::Json;

// Sizes both the list table in MainQuestList and the name table in MainQuestTypeReturn. A new kind
// needs an entry at the same index in both; an array with too few initializers still compiles and
// leaves null pointers at its end.
constexpr int kMainQuestKinds = 19;  // WeaponLevelUp (0) to MapClear (18)

// Maps a quest kind to the list that holds it, by position. The pointer leads into q, so it is
// valid only as long as q is. A kind outside 0 to 18 gives null, which callers must test.
std::vector<MainQuestData>* MainQuestList(MainQuest& q, int type) {
  const std::array<std::vector<MainQuestData>*, kMainQuestKinds> lists = {
      &q.weaponUpQuest,         &q.bodyUpQuest,      &q.wheelUpQuest,    &q.toolUpQuest,
      &q.generalUpQuest,        &q.spendNutQuest,    &q.spendStarQuest,  &q.summonsQuest,
      &q.watchADQuest,          &q.adventurerQuest,  &q.attendanceQuest, &q.enemyKillQuest,
      &q.bossKillQuest,         &q.treasureGetQuest, &q.stoneGetQuest,   &q.nutGetQuest,
      &q.totalCombatPointQuest, &q.playerLevelQuest, &q.mapClearQuest};
  return type >= 0 && type < kMainQuestKinds ? lists[type] : nullptr;
}

// The quest-counter row: the daily and weekly counts as lists, then the main-quest totals.
constexpr std::tuple kQuestCountColumns{
    ServerColumn<&MainQuest::dailyCount>{"dailyCount"},
    ServerColumn<&MainQuest::weeklyCount>{"weeklyCount"},
    ServerColumn<&MainQuest::nowWpUpCount>{"nowWpUpCount"},
    ServerColumn<&MainQuest::nowBdUpCount>{"nowBdUpCount"},
    ServerColumn<&MainQuest::nowWhUpCount>{"nowWhUpCount"},
    ServerColumn<&MainQuest::nowToUpCount>{"nowToUpCount"},
    ServerColumn<&MainQuest::nowGeUpCount>{"nowGeUpCount"},
    ServerColumn<&MainQuest::nowSpendNutCount>{"nowSpendNutCount"},
    ServerColumn<&MainQuest::nowSpendStarCount>{"nowSpendStarCount"},
    ServerColumn<&MainQuest::nowSummonsCount>{"nowSummonsCount"},
    ServerColumn<&MainQuest::nowAdCount>{"nowAdCount"},
    ServerColumn<&MainQuest::nowAdventureCount>{"nowAdventureCount"},
    ServerColumn<&MainQuest::nowAttendunceCount>{"nowAttendunceCount"},
    ServerColumn<&MainQuest::nowEKillCount>{"nowEKillCount"},
    ServerColumn<&MainQuest::nowBKillCount>{"nowBKillCount"},
    ServerColumn<&MainQuest::nowTreasureGetCount>{"nowTreasureGetCount"},
    ServerColumn<&MainQuest::nowStoneGetCount>{"nowStoneGetCount"},
    ServerColumn<&MainQuest::nowNutGetCount>{"nowNutGetCount"},
    ServerColumn<&MainQuest::nowCombatPointCount>{"nowCombatPointCount"},
    ServerColumn<&MainQuest::nowPlayerLevelCount>{"nowPlayerLevelCount"},
    ServerColumn<&MainQuest::nowMapClearCount>{"nowMapClearCount"},
};

// A quest's columns: which quest it is, then whether its reward was taken (all an update sends).
constexpr std::tuple kQuestClearColumns{ServerColumn<&MainQuestData::isClear>{"isClear"}};
// The clear flag is joined in from kQuestClearColumns, so an insert and a later update write it
// under the same column name.
constexpr auto kQuestColumns =
    std::tuple_cat(std::tuple{ServerColumn<&MainQuestData::key>{"key"},
                              ServerColumn<&MainQuestData::eQuestType>{"questType"}},
                   kQuestClearColumns);

// A quest-slot row: the quest between its interval (0 daily, 1 weekly, 2 main) and its slot.
struct QuestSlot {
  // InsertQuestInfo fills this struct by position. The interval and the index have the same type,
  // so swapping these members would compile and store each number in the other's column.
  std::int32_t intervalType = 0;
  MainQuestData quest;
  std::int32_t index = -1;  // -1: the row names no slot
};
// One list serves both reading and writing, so a row is read back with the columns it was inserted
// with: intervalType, key, questType, isClear, index.
constexpr auto kQuestSlotColumns =
    std::tuple_cat(std::tuple{ServerColumn<&QuestSlot::intervalType>{"intervalType"}},
                   ServerColumnsWithin<&QuestSlot::quest>(kQuestColumns),
                   std::tuple{ServerColumn<&QuestSlot::index>{"index"}});

// Starts from the defaults, so a row without an index column keeps -1 and is later refused by
// SlotIndexesValid.
QuestSlot SlotFromRow(const Json& row) {
  QuestSlot slot;
  ReadServerColumns(row, slot, kQuestSlotColumns);
  return slot;
}

// A name missing from the dictionary counts as 0 expected rows, so whatever rows the server holds
// for it are then a mismatch.
std::int32_t ExpectedCount(const StateManager& state, const std::string& name) {
  const auto it = state.dicQuestTypeCount.find(name);
  return it == state.dicQuestTypeCount.end() ? 0 : it->second;
}

// Stage-quest tables: 0 normal chapters, 1 hard chapters, 2 dungeon stages.
std::vector<std::string> StageQuestKeys(int kind) {
  std::vector<std::string> keys;
  // Keys come out page by page, stages counting from 1: "Chapter_1_1" to "Chapter_1_10", then
  // "Chapter_2_1". This is also the order in which a rebuild fills the list and inserts the rows.
  const auto add = [&keys](const char* prefix, int firstPage, int lastPage, int stages) {
    for (int page = firstPage; page <= lastPage; ++page)
      for (int s = 1; s <= stages; ++s)
        keys.push_back(prefix + std::to_string(page) + "_" + std::to_string(s));
  };
  // The ranges give 5 x 10 = 50 normal keys, 50 hard keys ("Chapter_6_1" to "Chapter_10_10") and 3
  // x 5 = 15 dungeon keys. The two chapter ranges share a prefix but no page, so a key belongs to
  // one table only.
  if (kind == 0) add("Chapter_", 1, 5, 10);
  if (kind == 1) add("Chapter_", 6, 10, 10);
  if (kind == 2) add("Stage_", 1, 3, 5);
  return keys;
}

// Serves the rebuild's error message; the names must match those the Load methods pass along with
// the same kind.
const char* StageQuestTable(int kind) {
  return kind == 0 ? "Chapter_Normal_table" : kind == 1 ? "Chapter_Hard_table" : "Stage_table";
}

// A stage-quest row: its key and three quest kinds, set at insert, then the progress an update
// rewrites (the three values and the clear flag).
constexpr std::tuple kStageQuestKindColumns{
    ServerColumn<&StageQuest::key>{"stageKey"},
    ServerColumn<&StageQuest::eStageQuestTypes, 0>{"stageQuestType1"},
    ServerColumn<&StageQuest::eStageQuestTypes, 1>{"stageQuestType2"},
    ServerColumn<&StageQuest::eStageQuestTypes, 2>{"stageQuestType3"},
};
// Array positions count from 0 and column names from 1: nowValue[0] is stored as stageQuestValue1.
constexpr std::tuple kStageQuestProgressColumns{
    ServerColumn<&StageQuest::nowValue, 0>{"stageQuestValue1"},
    ServerColumn<&StageQuest::nowValue, 1>{"stageQuestValue2"},
    ServerColumn<&StageQuest::nowValue, 2>{"stageQuestValue3"},
    ServerColumn<&StageQuest::isClear>{"isClear"},
};
constexpr auto kStageQuestColumns =
    std::tuple_cat(kStageQuestKindColumns, kStageQuestProgressColumns);

// The owner is added by hand because it is not a member of StageQuest. Updates and reads find the
// row again through the Owner() filter.
Param StageQuestRow(const std::string& owner, const StageQuest& quest) {
  Param p;
  p.Add("userIndate", owner);
  AddServerColumns(p, quest, kStageQuestColumns);
  return p;
}

// Carries neither owner nor key: the update's filter picks the row by them, and they stay as
// inserted.
Param StageQuestProgress(const StageQuest& quest) {
  Param p;
  AddServerColumns(p, quest, kStageQuestProgressColumns);
  return p;
}

// Each row names its own slot: an index outside the slots, or one slot twice, is as wrong as
// a missing row (a slot would stay empty or hold the wrong quest).
bool SlotIndexesValid(const std::vector<QuestSlot>& rows, std::size_t slots) {
  // With 5 slots, the indexes 0, 1, 1 fail at the third row, because slot 1 is already marked.
  std::vector<bool> taken(slots, false);
  for (const QuestSlot& row : rows) {
    const std::int32_t index = row.index;
    // The range tests must come before taken[index], as operator[] does not check its bounds.
    if (index < 0 || static_cast<std::size_t>(index) >= slots || taken[index]) {
      kx::Debug::LogWarning("BackEndManager: quest row with slot index " + std::to_string(index) +
                            " outside the slots or repeated; the rows are rebuilt");
      return false;
    }
    taken[index] = true;
  }
  // Slots that no row names are not noticed here, and an empty list passes. The caller therefore
  // compares the row count with the expected one first.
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
  // The table name and the kind must agree: the name decides what is read, the kind which list is
  // filled and where a rebuild inserts.
  LoadStageQuests("Chapter_Normal_table", 0);
}

void BackEndManager::LoadChapterHardInfo() {
  LoadStageQuests("Chapter_Hard_table", 1);
}

void BackEndManager::LoadStageInfo() {
  LoadStageQuests("Stage_table", 2);
}

// Three ways out: a failed read changes nothing, found rows are handed to the state, and no row at
// all rebuilds the list in memory and on the server. The number of rows found is not checked.
void BackEndManager::LoadStageQuests(const std::string& table, int kind) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  // Every row, not only the table's usual 50 or 15, so a longer table loses nothing.
  const ReadResult read = ReadSchema(table, Owner());
  // After a failed read the rows may well still exist. A rebuild would put a second set with fresh
  // progress beside the player's real one.
  if (read.outcome == ReadOutcome::Failed) return;
  if (read.outcome == ReadOutcome::Rows) {
    for (const Json& row : read.rows) {
      StageQuest quest;
      ReadServerColumns(row, quest, kStageQuestColumns);
      if (kind == 0) state->AddChapterNormalQuest(quest);
      if (kind == 1) state->AddChapterHardQuest(quest);
      if (kind == 2) state->AddStageQuest(quest);
    }
    return;
  }

  // No row: rebuild the table's range from the stage-selection table.
  InitSchemaTable(table);
  // A reference into the live user data, so the clearing and filling below change the player's own
  // list.
  std::vector<StageQuest>& list = kind == 0   ? state->user.chapterNormalQuests
                                  : kind == 1 ? state->user.chapterHardQuests
                                              : state->user.stageQuests;
  list.clear();
  const ResourceManager* rss = Tables();
  for (const std::string& key : StageQuestKeys(kind)) {
    StageQuest quest;
    quest.key = key;
    if (rss != nullptr) {
      // A key the table does not know costs only its quest kinds: the quest is still added with
      // default ones, and the list keeps its full length. Left uncaught, the exception would end
      // the rebuild with a partly filled list and no row inserted.
      try {
        const StageSelectData& row = rss->GetStageSelectData(key);
        for (int i = 0; i < 3; ++i) quest.eStageQuestTypes[i] = row.eStageQuestType[i];
      } catch (const KeyNotFound& e) {
        kx::Debug::LogError(std::string(StageQuestTable(kind)) + " rebuild: " + e.what());
      }
    }
    list.push_back(quest);
  }
  // Inserting starts only when the list is complete, so memory holds every stage whatever becomes
  // of the inserts.
  for (const StageQuest& quest : list) {
    if (kind == 0) InsertChapterNormalInfo(quest);
    if (kind == 1) InsertChapterHardInfo(quest);
    if (kind == 2) InsertStageInfo(quest);
  }
}

void BackEndManager::UpdateChapterNormalInfo(const StageQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  // Owner and stage key together pick the row, so quest.key must be the key it was inserted with.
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
  p.Add("userIndate", user_indate);
  // The order is interval, quest, slot, as QuestSlot declares them. The slot stored here is what a
  // later load uses to put a daily or weekly quest back in its place.
  AddServerColumns(p, QuestSlot{intervalType, data, listIndex}, kQuestSlotColumns);
  server->Tables().Insert("QuestInfo_table", p);
}

void BackEndManager::LoadDailyQuestInfo() {
  LoadIntervalQuests(0);
}

void BackEndManager::LoadWeeklyQuestInfo() {
  LoadIntervalQuests(1);
}

// Loads one interval's quests, 0 for daily and 1 for weekly. Rows are taken over only as a
// complete and consistent set; otherwise they are deleted and the whole interval is rebuilt, which
// also resets the clear flags of the rows that were fine.
void BackEndManager::LoadIntervalQuests(int intervalType) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("intervalType", static_cast<std::int32_t>(intervalType));
  const ReadResult read = ReadSchema("QuestInfo_table", where);
  if (read.outcome == ReadOutcome::Failed) return;
  // Two separate numbers are used: how many rows the quest table calls for, and how many slots the
  // array has. The first is compared with the row count, the second bounds each index.
  const std::int32_t expected = ExpectedCount(*state, intervalType == 0 ? "Daily" : "Weekly");
  const MainQuest& q = state->user.mainQuest;
  const std::size_t slots = intervalType == 0 ? q.dailyQuest.size() : q.weeklyQuest.size();
  std::vector<QuestSlot> rows;
  for (const Json& row : read.rows) rows.push_back(SlotFromRow(row));
  // With 5 expected rows and 5 slots, indexes 0 to 4 in any order pass. Four rows, or five with
  // one index repeated, lead to the rebuild.
  if (read.outcome == ReadOutcome::Rows && static_cast<std::int32_t>(rows.size()) == expected &&
      SlotIndexesValid(rows, slots)) {
    // The state is touched only after all rows have passed, so a bad set never leaves some slots
    // loaded and others not.
    for (const QuestSlot& row : rows) {
      if (intervalType == 0)
        state->AddDailyQuest(row.quest, row.index);
      else
        state->AddWeeklyQuest(row.quest, row.index);
    }
    return;
  }
  // The old rows go first. If 3 stale rows stayed beside 5 new ones, the next load would count 8
  // and rebuild again.
  if (read.outcome == ReadOutcome::Rows) DeleteRowsById("QuestInfo_table", read.rows);
  RebuildIntervalQuests(intervalType);
}

// Overwrites every slot with a fresh entry and then inserts one row per slot. The caller must have
// removed older rows, since nothing here looks for them.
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
    // A slot beyond the end of the quest table, or any slot when no tables are loaded, gets a
    // default entry. This keeps the index inside rows and clears what the slot held before.
    if (rows != nullptr && slot < static_cast<int>(rows->size())) {
      entry.key = (*rows)[slot].key;
      entry.eQuestType = (*rows)[slot].eQuestType;
    }
    MainQuestData& target = intervalType == 0 ? q.dailyQuest[slot] : q.weeklyQuest[slot];
    target = entry;
  }
  // A second pass, so the slots in memory are all set before the first row is sent.
  for (int slot = 0; slot < slots; ++slot)
    InsertQuestInfo(intervalType == 0 ? q.dailyQuest[slot] : q.weeklyQuest[slot], intervalType,
                    slot);
}

// Loads the main quests of one kind. Unlike the daily and weekly load, only the number of rows is
// compared; their indexes are not checked.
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
    // AddMainQuest gets the quest without its index, so quests are added in the order the server
    // returned them.
    for (const Json& row : read.rows) state->AddMainQuest(SlotFromRow(row).quest);
    return;
  }
  // Without this, the rows inserted by the rebuild would add to the old ones and the count would
  // be wrong at the next load too.
  if (read.outcome == ReadOutcome::Rows) DeleteRowsById("QuestInfo_table", read.rows);
  MainQuestErrorSync(questType);
}

// Rebuilds one kind's list from the quest table, in memory and then on the server. Entries start
// with a default clear flag, so rewards already taken are not carried over.
void BackEndManager::MainQuestErrorSync(int questType) {
  StateManager* state = State();
  if (state == nullptr) return;
  std::vector<MainQuestData>* list = MainQuestList(state->user.mainQuest, questType);
  // An unknown kind has no list, so nothing is cleared or inserted for it.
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
  // The stored index is the position within this kind's list, not within mainQuestData: matches
  // found at table rows 4 and 9 are stored as 0 and 1. The 2 marks the rows as main quests, which
  // LoadMainQuestInfo filters by.
  for (int i = 0; i < static_cast<int>(list->size()); ++i) InsertQuestInfo((*list)[i], 2, i);
}

std::string BackEndManager::MainQuestTypeReturn(int questType) {
  // These names are lookup keys for the expected counts in dicQuestTypeCount, so a changed
  // spelling makes the count 0 and the stored rows a mismatch. Their order must follow
  // MainQuestList.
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
  // The filter repeats what InsertQuestInfo stored, so the caller must pass the same interval and
  // slot; with another index the row is not matched.
  kx::svc::Where where = Owner();
  where.Equal("key", data.key);
  where.Equal("intervalType", static_cast<std::int32_t>(intervalType));
  where.Equal("index", static_cast<std::int32_t>(listIndex));
  Param p;
  // Only the clear flag is sent; key, kind and slot stay as inserted.
  AddServerColumns(p, data, kQuestClearColumns);
  server->Tables().Update("QuestInfo_table", where, p);
}

void BackEndManager::UpdateQuestData(const MainQuestData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("key", data.key);
  where.Equal("questType", static_cast<std::int32_t>(data.eQuestType));
  Param p;
  AddServerColumns(p, data, kQuestClearColumns);
  server->Tables().Update("QuestInfo_table", where, p);
}

void BackEndManager::InsertQuestData(const MainQuestData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, data, kQuestColumns);
  server->Tables().Insert("QuestData_table", p);
}

// --- quest counters -----------------------------------------------------------------------------

void BackEndManager::InsertQuestCount(const MainQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, quest, kQuestCountColumns);
  server->Tables().Insert("QuestCountV2_table", p);
}

void BackEndManager::LoadQuestCount() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  // One row is asked for, as the counters of a player share a single row.
  const ReadResult read = ReadSchema("QuestCountV2_table", Owner(), 1);
  if (read.outcome == ReadOutcome::Failed) return;
  if (read.outcome == ReadOutcome::NoRow) {
    InitSchemaTable("QuestCountV2_table");
    // The new row starts with the counters now in memory, not with zeros, so counts made before
    // the load are kept.
    InsertQuestCount(state->user.mainQuest);
    return;
  }
  // Reached only when rows were found, so front() has an element. The values go straight into the
  // live quest data and replace the counters there; the quest lists in the same object are not
  // among these columns.
  ReadServerColumns(read.rows.front(), state->user.mainQuest, kQuestCountColumns);
}

// Sends all 21 columns each time, the two lists and the 19 totals. The counters should be loaded
// first, since values from an object that was never filled would replace the stored ones.
void BackEndManager::UpdateQuestCount(const MainQuest& quest) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  AddServerColumns(p, quest, kQuestCountColumns);
  server->Tables().Update("QuestCountV2_table", Owner(), p);
}
