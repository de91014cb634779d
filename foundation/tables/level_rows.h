#pragma once
// Rows of the level and progression tables: equipment level costs and stat factors, account and
// general levels, start levels, enemy experience and drops by level, treasure boxes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/struct_fields.h"

/// One level of the body or wheel cost list: what raising an item from level - 1 to level takes.
struct LevelExp {
  std::int32_t level = 0;
  std::int32_t levelExp = 0;
  std::int32_t parts = 0;
  std::int32_t nutValue = 0;
  std::int32_t brandValue = 0;
};
KX_STRUCT(LevelExp, level, levelExp, parts, nutValue, brandValue);

struct LevelWpExp {
  std::int32_t level = 0;
  std::int32_t weaponParts = 0;
  std::int32_t nutValue = 0;
  std::int32_t brandValue = 0;
  std::int32_t sellPrice = 0;  // before the equipment page multiplies it by the grade
};
KX_STRUCT(LevelWpExp, level, weaponParts, nutValue, brandValue, sellPrice);

struct LevelBDInfo {
  std::int32_t level = 0;
  float healthPoint = 0;
  float defensivePower = 0;
  float movingSpeed = 0;
  float rotationSpeed = 0;
  float getMoney = 0;
  float getExp = 0;
};
KX_STRUCT(LevelBDInfo, level, healthPoint, defensivePower, movingSpeed, rotationSpeed, getMoney,
          getExp);

struct LevelWHInfo {
  std::int32_t level = 0;
  float healthPoint = 0;
  float defensivePower = 0;
  float movingSpeed = 0;
  float rotationSpeed = 0;
};
KX_STRUCT(LevelWHInfo, level, healthPoint, defensivePower, movingSpeed, rotationSpeed);

struct LevelWPInfo {
  std::int32_t level = 0;
  float healthPoint = 0;
  float defensivePower = 0;
  float attackDamage = 0;
  float defensePenetration = 0;
  float rotationAngle = 0;
  float rotationSpeed = 0;
  float fireInterval = 0;
  float fireDistance = 0;
  float projectileSpeed = 0;
  float explosionRange = 0;
};
KX_STRUCT(LevelWPInfo, level, healthPoint, defensivePower, attackDamage, defensePenetration,
          rotationAngle, rotationSpeed, fireInterval, fireDistance, projectileSpeed,
          explosionRange);

struct LevelAccount {
  std::int32_t level = 0;
  std::int32_t levelExp = 0;
  std::int32_t nutValue = 0;
  std::int32_t starValue = 0;
  std::array<std::string, 4> itemKeys;  // "" for an empty place
  std::array<std::int32_t, 4> itemValues{};
};
KX_STRUCT(LevelAccount, level, levelExp, nutValue, starValue, itemKeys, itemValues);

struct LevelGeneral {
  std::string key;
  std::int32_t level = 0;
  std::int32_t levelExp = 0;
  std::int32_t nutValue = 0;
  std::int32_t generalParts = 0;
  float skill_Value1 = 0;
  float skill_Value2 = 0;
  float skill_Value3 = 0;
  float skill_CoolTime = 0;
};
KX_STRUCT(LevelGeneral, key, level, levelExp, nutValue, generalParts, skill_Value1, skill_Value2,
          skill_Value3, skill_CoolTime);

struct StartLevel {
  std::string itemCode;
  std::int32_t level = 0;
};
KX_STRUCT(StartLevel, itemCode, level);

struct GetExpInfo {
  std::int32_t enemyLevel = 0;
  std::int32_t commonExp = 0;
  std::int32_t bossExp = 0;
  std::int32_t finalBossExp = 0;
};
KX_STRUCT(GetExpInfo, enemyLevel, commonExp, bossExp, finalBossExp);

struct DropItemInfo {
  std::int32_t enemyLevel = 0;
  std::int32_t weaponPercent = 0;
  std::int32_t nutValue = 0;
  std::int32_t upStoneValue = 0;
  std::int32_t startRandPart = 0;
  std::int32_t endRandPart = 0;  // exclusive
};
KX_STRUCT(DropItemInfo, enemyLevel, weaponPercent, nutValue, upStoneValue, startRandPart,
          endRandPart);

/// An item in a treasure box (not the reward card, BoxItem): the owned-item fields a box uses (the
/// code and the parts count), stored under the owned-item record's field names so the stage can
/// turn it into one.
struct TreasureBoxItem {
  std::int64_t id = 0;
  std::string itemcode;
  std::int32_t exp = 0;
  std::int32_t parts = 0;
  std::int32_t level = 0;
};
KX_STRUCT(TreasureBoxItem, id, itemcode, exp, parts, level);

struct TreasureItems {
  std::string treasureBoxKey;
  std::int32_t appearPercent = 0;
  std::int32_t nutValue = 0;
  std::int32_t startValue = 0;  // star candy
  std::int32_t brandValue_KMD = 0;
  std::int32_t brandValue_IMT = 0;
  std::int32_t brandValue_288 = 0;
  std::int32_t brandValue_SVH = 0;
  std::vector<TreasureBoxItem> boxItems;
};
KX_STRUCT(TreasureItems, treasureBoxKey, appearPercent, nutValue, startValue, brandValue_KMD,
          brandValue_IMT, brandValue_288, brandValue_SVH, boxItems);
