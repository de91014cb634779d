#pragma once
// One equipped item: a copy of the inventory entry it came from.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/records/record_json.h"

class EquipData final {
 public:
  std::string key;  // item code (a general's name for a general)
  std::int32_t exp = 0;
  std::int64_t id = 0;  // the inventory entry's id; 0 = slot empty
  std::int32_t level = 0;
  bool hasTool = false;
  std::array<std::int64_t, 4> linkTool{};  // linked tool ids (a body uses all four)

  bool operator==(const EquipData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(EquipData, key, exp, id, level, hasTool, linkTool);
