#pragma once
// One daily, weekly or main quest.

#include <string>

#include "engine/io/json.h"
#include "foundation/e_quest_type.h"

class MainQuestData final {
 public:
  std::string key;  // quest-table key; "DQ_..." daily, "WQ_..." weekly
  EQuestType eQuestType = EQuestType::WeaponLevelUp;
  bool isClear = false;  // reward taken

  bool operator==(const MainQuestData&) const = default;
};

void to_json(kx::OrderedJson& j, const MainQuestData& v);
void from_json(const kx::OrderedJson& j, MainQuestData& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const MainQuestData& v);
