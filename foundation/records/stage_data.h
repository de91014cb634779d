#pragma once
// A stage record: a zone, portal, boss, boss kill or dialogue reached inside a stage.

#include <cstdint>
#include <string>

#include "foundation/records/e_stage_data_type.h"
#include "foundation/records/record_json.h"

class StageData final {
 public:
  std::string key;  // the stage's zone key ("Prolog" in the prologue)
  EStageDataType eStageDataType = EStageDataType::Zone;
  std::int32_t number = 0;  // 0 for dialogue records
  std::string dialogueKey;  // "" except for dialogue records

  bool operator==(const StageData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(StageData, key, eStageDataType, number, dialogueKey);
