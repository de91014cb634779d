#pragma once
// The three quests of one stage and their progress.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/records/e_stage_quest_type.h"
#include "foundation/records/record_json.h"

class StageQuest final {
 public:
  std::string key;  // "Chapter_c_s" or "Stage_d_s"
  std::array<EStageQuestType, 3> eStageQuestTypes{};
  std::array<std::int32_t, 3> nowValue{};
  bool isClear = false;

  bool operator==(const StageQuest&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(StageQuest, key, eStageQuestTypes, nowValue, isClear);
