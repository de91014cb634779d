#pragma once
// A stage record: a zone, portal, boss, boss kill or dialogue reached inside a stage.

#include <cstdint>
#include <string>

#include "engine/io/json.h"
#include "foundation/e_stage_data_type.h"

class StageData final {
 public:
  std::string key;  // the stage's zone key ("Prolog" in the prologue)
  EStageDataType eStageDataType = EStageDataType::Zone;
  std::int32_t number = 0;  // 0 for dialogue records
  std::string dialogueKey;  // "" except for dialogue records

  bool operator==(const StageData&) const = default;
};

void to_json(kx::OrderedJson& j, const StageData& v);
void from_json(const kx::OrderedJson& j, StageData& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const StageData& v);
