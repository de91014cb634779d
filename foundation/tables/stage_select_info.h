#pragma once
// Every stage's name, recommended level, description and star quests, and the wording of the
// seven stage quest kinds. The registry reads both dictionaries directly (direct look-ups).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class StageSelectInfo final {
 public:
  std::vector<StageSelectData> stageSelectData;
  std::unordered_map<std::string, const StageSelectData*> dicStageSelectData;
  std::vector<StageSelectText> stageSelectText;
  std::unordered_map<EStageQuestType, const StageSelectText*> dicStageSelectText;

  StageSelectInfo() = default;
  StageSelectInfo(const StageSelectInfo&) = delete;
  StageSelectInfo& operator=(const StageSelectInfo&) = delete;

  /// The stage list, then the text list.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "stageSelectData", stageSelectData, dicStageSelectData, kReadRow,
        [](const StageSelectData& r) { return r.key; }, "key");
    LoadKeyedList(
        root, "stageSelectText", stageSelectText, dicStageSelectText, kReadRow,
        [](const StageSelectText& r) { return r.eKey; }, "eKey");
  }
};
