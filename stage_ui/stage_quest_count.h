#pragma once
// The stage's run counters: the battle adds to them, the stage end reads them.

#include <cstdint>

#include "engine/core/component_registry.h"

struct StageQuestCount {
  std::int32_t stoneGet = 0;
  std::int32_t nutGet = 0;
  std::int32_t enemyKill = 0;
  std::int32_t bossKill = 0;
  std::int32_t treasureGet = 0;
};
KX_STRUCT(StageQuestCount, stoneGet, nutGet, enemyKill, bossKill, treasureGet);
