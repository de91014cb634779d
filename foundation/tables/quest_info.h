#pragma once
// Daily, weekly and main quests with their targets and rewards, and the wording of each kind.
// Set-up takes the daily and weekly rows by position, so list order matters.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class QuestInfo final {
 public:
  std::vector<QuestData> dailyQuestData;
  std::unordered_map<std::string, const QuestData*> dicDailyQuestData;
  std::vector<QuestData> weeklyQuestData;
  std::unordered_map<std::string, const QuestData*> dicWeeklyQuestData;
  std::vector<QuestData> mainQuestData;
  std::unordered_map<std::string, const QuestData*> dicMainQuestData;
  std::vector<QuestText> questText;
  std::unordered_map<EQuestType, const QuestText*> dicQuestText;

  QuestInfo() = default;
  QuestInfo(const QuestInfo&) = delete;
  QuestInfo& operator=(const QuestInfo&) = delete;

  /// Daily, weekly, main, then the texts; a key repeated within one list stops the load.
  void InitData(const TableNode& root) {
    const auto key = [](const QuestData& r) { return r.key; };
    LoadKeyedList(root, "dailyQuestData", dailyQuestData, dicDailyQuestData, kReadRow, key, "key");
    LoadKeyedList(root, "weeklyQuestData", weeklyQuestData, dicWeeklyQuestData, kReadRow, key,
                  "key");
    LoadKeyedList(root, "mainQuestData", mainQuestData, dicMainQuestData, kReadRow, key, "key");
    LoadKeyedList(
        root, "questText", questText, dicQuestText, kReadRow,
        [](const QuestText& r) { return r.eKey; }, "eKey");
  }
  /// The daily row if the daily list holds the key, else the weekly, else the main; or nullptr.
  const QuestData* GetQuestData(const std::string& key) const {
    if (const auto* row = FindRow(dicDailyQuestData, key)) return row;
    if (const auto* row = FindRow(dicWeeklyQuestData, key)) return row;
    return FindRow(dicMainQuestData, key);
  }
  const QuestText* GetQuestText(EQuestType eKey) const { return FindRow(dicQuestText, eKey); }
};
