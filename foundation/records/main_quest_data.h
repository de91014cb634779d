#pragma once
// One daily, weekly or main quest.

#include <string>

#include "foundation/records/e_quest_type.h"
#include "foundation/records/record_json.h"

class MainQuestData final {
 public:
  std::string key;  // quest-table key; "DQ_..." daily, "WQ_..." weekly
  EQuestType eQuestType = EQuestType::WeaponLevelUp;
  bool isClear = false;  // reward taken

  bool operator==(const MainQuestData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(MainQuestData, key, eQuestType, isClear);
