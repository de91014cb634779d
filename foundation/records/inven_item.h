#pragma once
// One inventory entry.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/records/record_json.h"

class InvenItem final {
 public:
  std::int64_t id = 0;  // unique id, above 2^62: kept exact everywhere
  std::string itemcode;
  std::int32_t exp = 0;
  std::int32_t parts = 0;
  std::int32_t level = 0;
  bool isCompleteItem = false;
  bool isNewCheck = false;
  std::int32_t value = 0;
  bool isLinkTool = false;
  std::array<std::int64_t, 4> linkTools{};

  bool operator==(const InvenItem&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(InvenItem, id, itemcode, exp, parts, level, isCompleteItem, isNewCheck, value, isLinkTool,
          linkTools);
