#pragma once
// Rows of the item, equipment, general, brand and boss tables. Plain records; every fixed-length
// array is created with its length, texts of four entries are one per language (Korean first).
// A stat row names its template object by path (`objPrefab`, below data/prefabs/); the table's
// GetPrefabData resolves it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/struct_fields.h"
#include "foundation/tables/table_enums.h"

class TableNode;

using Texts4 = std::array<std::string, 4>;

struct ItemTextPack {
  std::string itemName;
  std::string itemDesc;
};
KX_STRUCT(ItemTextPack, itemName, itemDesc);

/// Display row of a body, wheel, weapon, tool or other item.
struct ItemInfo {
  std::string itemCode;
  std::string itemImage;
  std::int32_t itemGrade = 0;
  std::vector<ItemTextPack> itemTexts;  // one per language; at least the first
};
KX_STRUCT(ItemInfo, itemCode, itemImage, itemGrade, itemTexts);

struct BodyData {
  std::string itemCode;
  EMechaAttribute eMechaAttribute = EMechaAttribute::None;
  std::string prefabName;
  std::string objPrefab;  // template path ("Prefabs/Mecha/Body/Body_KMD_01"); "" for none
  std::string levelPresetKey;
  float healthPoint = 0;
  float defensivePower = 0;
  float movingSpeed = 0;
  float RotationSpeed = 0;
  float getMoney = 0;
  float getExp = 0;
  std::array<EToolType, 4> eToolTypes{EToolType::None, EToolType::None, EToolType::None,
                                      EToolType::None};
};
KX_STRUCT(BodyData, itemCode, eMechaAttribute, prefabName, objPrefab, levelPresetKey, healthPoint,
          defensivePower, movingSpeed, RotationSpeed, getMoney, getExp, eToolTypes);

struct WheelData {
  std::string itemCode;
  EWheelType eWheelType = EWheelType::Tire2;
  EMechaAttribute eMechaAttribute = EMechaAttribute::None;
  std::string prefabName;
  std::string objPrefab;  // template path ("Prefabs/Mecha/Body/Body_KMD_01"); "" for none
  std::string levelPresetKey;
  float healthPoint = 0;
  float defensivePower = 0;
  float movingSpeed = 0;
  float RotationSpeed = 0;
  EToolType eToolType = EToolType::None;
};
KX_STRUCT(WheelData, itemCode, eWheelType, eMechaAttribute, prefabName, objPrefab, levelPresetKey,
          healthPoint, defensivePower, movingSpeed, RotationSpeed, eToolType);

struct WeaponData {
  std::string itemCode;
  EWeaponType eWeaponType = EWeaponType::Pistol;
  EDamageAttribute eDamageAttribute = EDamageAttribute::None;
  std::string prefabName;
  std::string objPrefab;  // template path ("Prefabs/Mecha/Body/Body_KMD_01"); "" for none
  std::string levelPresetKey;
  float healthPoint = 0;
  float defensivePower = 0;
  float attackDamage = 0;
  float defensePenetration = 0;
  float rotationAngle = 0;
  float rotationSpeed = 0;
  float fireInterval = 0;
  float fireDistance = 0;
  std::string impactEffectKey;
  std::string muzzleEffectKey;
  std::string projectileKey;
  float tracerInterval = 0;
  std::string tracerKey;
  float projectileSpeed = 0;
  float explosionRange = 0;
  float bodyDamage = 0;
  float weaponDamage = 0;
  float wheelDamage = 0;
  EToolType eToolType = EToolType::None;
  std::int32_t targetMask = 0;  // physics layer mask of the weapon's ray casts
};
KX_STRUCT(WeaponData, itemCode, eWeaponType, eDamageAttribute, prefabName, objPrefab,
          levelPresetKey, healthPoint, defensivePower, attackDamage, defensePenetration,
          rotationAngle, rotationSpeed, fireInterval, fireDistance, impactEffectKey,
          muzzleEffectKey, projectileKey, tracerInterval, tracerKey, projectileSpeed,
          explosionRange, bodyDamage, weaponDamage, wheelDamage, eToolType, targetMask);

/// Factors a linked tool multiplies into its part's stats; 0 or below leaves a stat unchanged.
struct ToolData {
  std::string itemCode;
  EToolType eToolType = EToolType::None;
  std::int32_t toolGrade = 0;
  float healthPoint = 0;
  float defensivePower = 0;
  float attackDamage = 0;
  float defensePenetration = 0;
  float moveSpeed = 0;
  float rotationSpeed = 0;
  float projectileSpeed = 0;
  float fireInterval = 0;
  float explosionRange = 0;
  float getMoney = 0;
  float getExp = 0;
};
KX_STRUCT(ToolData, itemCode, eToolType, toolGrade, healthPoint, defensivePower, attackDamage,
          defensePenetration, moveSpeed, rotationSpeed, projectileSpeed, fireInterval,
          explosionRange, getMoney, getExp);

struct ItemData {
  std::string key;
  EItemType eItemType = EItemType::None;
  float value = 0;
  Texts4 names;
};
KX_STRUCT(ItemData, key, eItemType, value, names);

struct GeneralData {
  std::string key;
  std::string imageBig;
  std::string imageSmall;
  std::string imageSkill;
  Texts4 generalName;
  Texts4 skillName;
  Texts4 skillDesc;
};
KX_STRUCT(GeneralData, key, imageBig, imageSmall, imageSkill, generalName, skillName, skillDesc);

struct BrandText {
  std::string key;
  Texts4 brand;
  Texts4 text_1;
  Texts4 text_2;
};
KX_STRUCT(BrandText, key, brand, text_1, text_2);

struct BossNameData {
  std::string key;
  Texts4 names;
};
KX_STRUCT(BossNameData, key, names);

// Rows with a rule beyond their field list: `objPrefab` may be left out, and an item needs at
// least its first language's texts. Every other row is read by ReadRow of table_node.h.
void ReadRow(const TableNode& node, ItemInfo& row);
void ReadRow(const TableNode& node, BodyData& row);
void ReadRow(const TableNode& node, WheelData& row);
void ReadRow(const TableNode& node, WeaponData& row);
