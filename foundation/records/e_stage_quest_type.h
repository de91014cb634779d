#pragma once
// Kinds of the three quests of a stage; stored as their numbers.

#include <cstdint>

enum class EStageQuestType : std::int32_t {
  EnemyKill = 0,
  BossKill = 1,
  TreasureGet = 2,
  NutGet = 3,
  PlayTime = 4,
  Health = 5,
  MapClear = 6,
};
