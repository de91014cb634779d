/*
 * Plain value rows, each followed by a KX_STRUCT line that lists its members for the generic
 * readers of table_node.h. Those readers use the listed names as JSON member names, so renaming a
 * field also changes the name expected in the data. Fixed array lengths belong to the format in
 * the same way, since such an array loads only from exactly that many entries.
 */
#pragma once
// Rows of the stage, quest, star-reward, gacha, shop and tip tables.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/struct_fields.h"
#include "foundation/tables/table_enums.h"

using StageTexts4 = std::array<std::string, 4>;

struct StageSelectData {
  std::string key;  // the stage's scene name
  std::string stageName;
  std::string rcLevel;
  StageTexts4 detailText;
  // Spelled out because empty braces would give whichever enumerator has the value 0.
  std::array<EStageQuestType, 3> eStageQuestType{
      EStageQuestType::EnemyKill, EStageQuestType::EnemyKill, EStageQuestType::EnemyKill};
  // The braces zero the numbers; a row declared without an initializer would otherwise hold
  // indeterminate values here.
  std::array<std::int32_t, 3> stageQuestValue{};
};
KX_STRUCT(StageSelectData, key, stageName, rcLevel, detailText, eStageQuestType, stageQuestValue);

// Keyed by quest kind instead of by a text, so one row serves every stage quest of that kind.
struct StageSelectText {
  EStageQuestType eKey = EStageQuestType::EnemyKill;
  StageTexts4 firstText;
  StageTexts4 lastText;
};
KX_STRUCT(StageSelectText, eKey, firstText, lastText);

struct StageGetItemKeys {
  std::string key;
  std::int32_t exp = 0;
  std::int32_t nutValue = 0;
  std::int32_t starValue = 0;
  std::array<std::string, 3> firstGetkey;
  std::array<std::string, 30> repeatGetKey;
};
KX_STRUCT(StageGetItemKeys, key, exp, nutValue, starValue, firstGetkey, repeatGetKey);

struct QuestData {
  std::string key;
  EQuestType eQuestType = EQuestType::None;
  std::int32_t targetValue = 0;
  std::int32_t playerExpValue = 0;
  std::int32_t nutValue = 0;
  std::int32_t starValue = 0;
  // EItemType and EGachaType put IMT before 288, unlike these fields, so match them by name and
  // not by counting from the first.
  std::int32_t brandValue_KMD = 0;
  std::int32_t brandValue_288 = 0;  // the stone fields stand in the order KMD, 288, IMT, SVH
  std::int32_t brandValue_IMT = 0;
  std::int32_t brandValue_SVH = 0;
  std::array<std::string, 3> itemKeys;
  std::array<std::int32_t, 3> itemValues{};
};
KX_STRUCT(QuestData, key, eQuestType, targetValue, playerExpValue, nutValue, starValue,
          brandValue_KMD, brandValue_288, brandValue_IMT, brandValue_SVH, itemKeys, itemValues);

struct QuestText {
  EQuestType eKey = EQuestType::None;
  StageTexts4 titleText;
  StageTexts4 firstText;
  StageTexts4 lastText;
};
KX_STRUCT(QuestText, eKey, titleText, firstText, lastText);

struct StarReward {
  std::string key;           // "Chapter_" + 1..10 or "Stage_" + 1..3
  std::int32_t reward1 = 0;  // nuts
  std::int32_t reward2 = 0;  // nuts
  std::int32_t reward3 = 0;  // star candy
};
KX_STRUCT(StarReward, key, reward1, reward2, reward3);

struct GachaItemRate {
  std::string itemCode;
  float percent = 0;  // shown by the probability pop-up; draws do not weigh by it
};
KX_STRUCT(GachaItemRate, itemCode, percent);

struct ShopItemData {
  std::string key;
  std::string itemImage;
  StageTexts4 itemNames;
  StageTexts4 itemDetails;
};
KX_STRUCT(ShopItemData, key, itemImage, itemNames, itemDetails);

struct TipText {
  std::int32_t num = 0;
  StageTexts4 texts;
};
KX_STRUCT(TipText, num, texts);
