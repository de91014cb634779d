/*
 * Stores quest rows beside the counters that measure them, as plain data. Daily and weekly quests
 * are fixed arrays, each with a counter array of the same length; the main quests are nineteen
 * lists with nineteen running totals. Only position and name tie a quest to its counter, so a
 * change to one side has to be matched on the other. A new member also has to go into the
 * KX_STRUCT list to be stored.
 */
#pragma once
// Daily, weekly and main quest state with their counters.

#include <array>
#include <cstdint>
#include <vector>

#include <string>

#include "foundation/records/main_quest_data.h"
#include "foundation/records/record_json.h"

class MainQuest final {
 public:
  // Six default rows exist from the start, while the main quest lists below start empty and need a
  // size check before indexing.
  std::array<MainQuestData, 6> dailyQuest{};
  std::array<MainQuestData, 11> weeklyQuest{};
  // The main quests of one EQuestType each, types 0 to 18 in this order.
  std::vector<MainQuestData> weaponUpQuest;
  std::vector<MainQuestData> bodyUpQuest;
  std::vector<MainQuestData> wheelUpQuest;
  std::vector<MainQuestData> toolUpQuest;
  std::vector<MainQuestData> generalUpQuest;
  std::vector<MainQuestData> spendNutQuest;
  std::vector<MainQuestData> spendStarQuest;
  std::vector<MainQuestData> summonsQuest;
  std::vector<MainQuestData> watchADQuest;
  std::vector<MainQuestData> adventurerQuest;
  std::vector<MainQuestData> attendanceQuest;
  std::vector<MainQuestData> enemyKillQuest;
  std::vector<MainQuestData> bossKillQuest;
  std::vector<MainQuestData> treasureGetQuest;
  std::vector<MainQuestData> stoneGetQuest;
  std::vector<MainQuestData> nutGetQuest;
  std::vector<MainQuestData> totalCombatPointQuest;
  std::vector<MainQuestData> playerLevelQuest;
  // Type 18 is the last with a list; MissionComplete (19) and None (20) have none here.
  std::vector<MainQuestData> mapClearQuest;
  // As long as dailyQuest, so valid indexes are 0 to 5.
  std::array<std::int32_t, 6> dailyCount{};
  // As long as weeklyQuest, so valid indexes are 0 to 10.
  std::array<std::int32_t, 11> weeklyCount{};
  // Running totals of the main quests (combat power and account level keep the highest seen).
  std::int32_t nowWpUpCount = 0;
  std::int32_t nowBdUpCount = 0;
  std::int32_t nowWhUpCount = 0;
  std::int32_t nowToUpCount = 0;
  std::int32_t nowGeUpCount = 0;
  std::int32_t nowSpendNutCount = 0;
  std::int32_t nowSpendStarCount = 0;
  std::int32_t nowSummonsCount = 0;
  std::int32_t nowAdCount = 0;
  std::int32_t nowAdventureCount = 0;
  std::int32_t nowAttendunceCount = 0;
  std::int32_t nowEKillCount = 0;
  std::int32_t nowBKillCount = 0;
  std::int32_t nowTreasureGetCount = 0;
  std::int32_t nowStoneGetCount = 0;
  std::int32_t nowNutGetCount = 0;
  // A peak, not a sum: after 500 and then 300 it stays at 500, so it must not be added to like the
  // counters above.
  std::int32_t nowCombatPointCount = 0;
  std::int32_t nowPlayerLevelCount = 0;
  std::int32_t nowMapClearCount = 0;

  // Lists must match in length and in each row, and the counters count too, so a changed total
  // alone makes two states unequal.
  bool operator==(const MainQuest&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(MainQuest, dailyQuest, weeklyQuest, weaponUpQuest, bodyUpQuest, wheelUpQuest, toolUpQuest,
          generalUpQuest, spendNutQuest, spendStarQuest, summonsQuest, watchADQuest,
          adventurerQuest, attendanceQuest, enemyKillQuest, bossKillQuest, treasureGetQuest,
          stoneGetQuest, nutGetQuest, totalCombatPointQuest, playerLevelQuest, mapClearQuest,
          dailyCount, weeklyCount, nowWpUpCount, nowBdUpCount, nowWhUpCount, nowToUpCount,
          nowGeUpCount, nowSpendNutCount, nowSpendStarCount, nowSummonsCount, nowAdCount,
          nowAdventureCount, nowAttendunceCount, nowEKillCount, nowBKillCount, nowTreasureGetCount,
          nowStoneGetCount, nowNutGetCount, nowCombatPointCount, nowPlayerLevelCount,
          nowMapClearCount);
