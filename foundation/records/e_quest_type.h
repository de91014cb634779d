#pragma once
// Kinds of daily, weekly and main quests; stored as their numbers.

#include <cstdint>

enum class EQuestType : std::int32_t {
  WeaponLevelUp = 0,
  BodyLevelUp = 1,
  WheelLevelUp = 2,
  ToolLevelUp = 3,
  GeneralLevelUp = 4,
  SpendNut = 5,
  SpendStar = 6,
  Summons = 7,
  WatchAD = 8,
  Adventurer = 9,
  Attendance = 10,
  EnemyKill = 11,
  BossKill = 12,
  TreasureGet = 13,
  StoneGet = 14,
  NutGet = 15,
  TotalCombatPoint = 16,
  PlayerLevel = 17,
  MapClear = 18,
  MissionComplete = 19,
  None = 20,
};
