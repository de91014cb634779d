#pragma once
// Kinds of stage record; stored as their numbers.

#include <cstdint>

enum class EStageDataType : std::int32_t {
  Zone = 0,
  Portal = 1,
  Boss = 2,
  Dialogue = 3,
  BossKill = 4
};
