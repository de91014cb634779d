#pragma once
// One stat block of a machine part: its maximum (a part's entityStatus) or its current values
// (playStatus, where HP is an integer copy of UseHP refreshed at set-up and on every ratio read).

#include <cstdint>

#include "engine/core/struct_fields.h"

struct EntityStatus {
  std::int32_t HP = 0;
  std::int32_t ATK = 0;
  std::int32_t DEF = 0;
  float UseHP = 0;  // the current hit points
};
KX_STRUCT(EntityStatus, HP, ATK, DEF, UseHP);
