#pragma once
// The three quests of one stage and their progress.

#include <array>
#include <cstdint>
#include <string>

#include "engine/io/json.h"
#include "foundation/e_stage_quest_type.h"

class StageQuest final {
 public:
  std::string key;  // "Chapter_c_s" or "Stage_d_s"
  std::array<EStageQuestType, 3> eStageQuestTypes{};
  std::array<std::int32_t, 3> nowValue{};
  bool isClear = false;

  bool operator==(const StageQuest&) const = default;
};

void to_json(kx::OrderedJson& j, const StageQuest& v);
void from_json(const kx::OrderedJson& j, StageQuest& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const StageQuest& v);
