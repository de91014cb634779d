#include "foundation/tables/item_rows.h"

#include "foundation/tables/table_node.h"

void ReadRow(const TableNode& n, ItemInfo& r) {
  r.itemCode = n["itemCode"].Text();
  r.itemImage = n["itemImage"].Text();
  r.itemGrade = n["itemGrade"].Int();
  n["itemTexts"].ReadList(r.itemTexts, [](const TableNode& t, ItemTextPack& p) {
    p.itemName = t["itemName"].Text();
    p.itemDesc = t["itemDesc"].Text();
  });
  if (r.itemTexts.empty()) n["itemTexts"].Fail("needs at least the first language's texts");
}

void ReadRow(const TableNode& n, BodyData& r) {
  r.itemCode = n["itemCode"].Text();
  r.eMechaAttribute = n["eMechaAttribute"].Enum<EMechaAttribute>();
  r.prefabName = n["prefabName"].Text();
  r.objPrefab = n.Has("objPrefab") ? n["objPrefab"].Text() : std::string();
  r.levelPresetKey = n["levelPresetKey"].Text();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.movingSpeed = n["movingSpeed"].Float();
  r.RotationSpeed = n["RotationSpeed"].Float();
  r.getMoney = n["getMoney"].Float();
  r.getExp = n["getExp"].Float();
  n["eToolTypes"].ReadArray(r.eToolTypes,
                            [](const TableNode& t, EToolType& e) { e = t.Enum<EToolType>(); });
}

void ReadRow(const TableNode& n, WheelData& r) {
  r.itemCode = n["itemCode"].Text();
  r.eWheelType = n["eWheelType"].Enum<EWheelType>();
  r.eMechaAttribute = n["eMechaAttribute"].Enum<EMechaAttribute>();
  r.prefabName = n["prefabName"].Text();
  r.objPrefab = n.Has("objPrefab") ? n["objPrefab"].Text() : std::string();
  r.levelPresetKey = n["levelPresetKey"].Text();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.movingSpeed = n["movingSpeed"].Float();
  r.RotationSpeed = n["RotationSpeed"].Float();
  r.eToolType = n["eToolType"].Enum<EToolType>();
}

void ReadRow(const TableNode& n, WeaponData& r) {
  r.itemCode = n["itemCode"].Text();
  r.eWeaponType = n["eWeaponType"].Enum<EWeaponType>();
  r.eDamageAttribute = n["eDamageAttribute"].Enum<EDamageAttribute>();
  r.prefabName = n["prefabName"].Text();
  r.objPrefab = n.Has("objPrefab") ? n["objPrefab"].Text() : std::string();
  r.levelPresetKey = n["levelPresetKey"].Text();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.attackDamage = n["attackDamage"].Float();
  r.defensePenetration = n["defensePenetration"].Float();
  r.rotationAngle = n["rotationAngle"].Float();
  r.rotationSpeed = n["rotationSpeed"].Float();
  r.fireInterval = n["fireInterval"].Float();
  r.fireDistance = n["fireDistance"].Float();
  r.impactEffectKey = n["impactEffectKey"].Text();
  r.muzzleEffectKey = n["muzzleEffectKey"].Text();
  r.projectileKey = n["projectileKey"].Text();
  r.tracerInterval = n["tracerInterval"].Float();
  r.tracerKey = n["tracerKey"].Text();
  r.projectileSpeed = n["projectileSpeed"].Float();
  r.explosionRange = n["explosionRange"].Float();
  r.bodyDamage = n["bodyDamage"].Float();
  r.weaponDamage = n["weaponDamage"].Float();
  r.wheelDamage = n["wheelDamage"].Float();
  r.eToolType = n["eToolType"].Enum<EToolType>();
  r.targetMask = n["targetMask"].Int();
}

void ReadRow(const TableNode& n, ToolData& r) {
  r.itemCode = n["itemCode"].Text();
  r.eToolType = n["eToolType"].Enum<EToolType>();
  r.toolGrade = n["toolGrade"].Int();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.attackDamage = n["attackDamage"].Float();
  r.defensePenetration = n["defensePenetration"].Float();
  r.moveSpeed = n["moveSpeed"].Float();
  r.rotationSpeed = n["rotationSpeed"].Float();
  r.projectileSpeed = n["projectileSpeed"].Float();
  r.fireInterval = n["fireInterval"].Float();
  r.explosionRange = n["explosionRange"].Float();
  r.getMoney = n["getMoney"].Float();
  r.getExp = n["getExp"].Float();
}

void ReadRow(const TableNode& n, ItemData& r) {
  r.key = n["key"].Text();
  r.eItemType = n["eItemType"].Enum<EItemType>();
  r.value = n["value"].Float();
  ReadTexts(n["names"], r.names);
}

void ReadRow(const TableNode& n, GeneralData& r) {
  r.key = n["key"].Text();
  r.imageBig = n["imageBig"].Text();
  r.imageSmall = n["imageSmall"].Text();
  r.imageSkill = n["imageSkill"].Text();
  ReadTexts(n["generalName"], r.generalName);
  ReadTexts(n["skillName"], r.skillName);
  ReadTexts(n["skillDesc"], r.skillDesc);
}

void ReadRow(const TableNode& n, BrandText& r) {
  r.key = n["key"].Text();
  ReadTexts(n["brand"], r.brand);
  ReadTexts(n["text_1"], r.text_1);
  ReadTexts(n["text_2"], r.text_2);
}

void ReadRow(const TableNode& n, BossNameData& r) {
  r.key = n["key"].Text();
  ReadTexts(n["names"], r.names);
}
