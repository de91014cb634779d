/*
 * Converts a MainQuest to and from JSON and appends it as JSON text. The three functions pass
 * different visitors over one field list, so the names and their order agree in each form. A
 * quest's state and its progress counters are separate entries of that list.
 */
#include "foundation/main_quest.h"

#include "foundation/record_json.h"

namespace {

// R is deduced as const when writing and as mutable when reading, so one list serves both
// directions. A field added to the class takes part in saving and loading only once it is listed
// here.
template <class R, class F>
void Fields(R& r, F&& f) {
  f("dailyQuest", r.dailyQuest);
  f("weeklyQuest", r.weeklyQuest);
  f("weaponUpQuest", r.weaponUpQuest);
  f("bodyUpQuest", r.bodyUpQuest);
  f("wheelUpQuest", r.wheelUpQuest);
  f("toolUpQuest", r.toolUpQuest);
  f("generalUpQuest", r.generalUpQuest);
  f("spendNutQuest", r.spendNutQuest);
  f("spendStarQuest", r.spendStarQuest);
  f("summonsQuest", r.summonsQuest);
  f("watchADQuest", r.watchADQuest);
  f("adventurerQuest", r.adventurerQuest);
  f("attendanceQuest", r.attendanceQuest);
  f("enemyKillQuest", r.enemyKillQuest);
  f("bossKillQuest", r.bossKillQuest);
  f("treasureGetQuest", r.treasureGetQuest);
  f("stoneGetQuest", r.stoneGetQuest);
  f("nutGetQuest", r.nutGetQuest);
  f("totalCombatPointQuest", r.totalCombatPointQuest);
  f("playerLevelQuest", r.playerLevelQuest);
  f("mapClearQuest", r.mapClearQuest);
  // The strings are the stored keys: changing one, even just its spelling, means records written
  // earlier no longer match it.
  f("dailyCount", r.dailyCount);
  f("weeklyCount", r.weeklyCount);
  f("nowWpUpCount", r.nowWpUpCount);
  f("nowBdUpCount", r.nowBdUpCount);
  f("nowWhUpCount", r.nowWhUpCount);
  f("nowToUpCount", r.nowToUpCount);
  f("nowGeUpCount", r.nowGeUpCount);
  f("nowSpendNutCount", r.nowSpendNutCount);
  f("nowSpendStarCount", r.nowSpendStarCount);
  f("nowSummonsCount", r.nowSummonsCount);
  f("nowAdCount", r.nowAdCount);
  f("nowAdventureCount", r.nowAdventureCount);
  f("nowAttendunceCount", r.nowAttendunceCount);
  f("nowEKillCount", r.nowEKillCount);
  f("nowBKillCount", r.nowBKillCount);
  f("nowTreasureGetCount", r.nowTreasureGetCount);
  f("nowStoneGetCount", r.nowStoneGetCount);
  f("nowNutGetCount", r.nowNutGetCount);
  f("nowCombatPointCount", r.nowCombatPointCount);
  f("nowPlayerLevelCount", r.nowPlayerLevelCount);
  f("nowMapClearCount", r.nowMapClearCount);
}

}  // namespace

void to_json(kx::OrderedJson& j, const MainQuest& v) {
  // Starts from an empty object so that nothing j held before remains in the result.
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, MainQuest& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const MainQuest& v) {
  // The writer is passed by reference, so one writer sees the fields in order.
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
