/*
 * Copies table nodes into the level, reward, drop and treasure records, with one ReadRow overload
 * per record type. kReadRow picks the overload by argument-dependent look-up, so these functions
 * must stay in the namespace of their records. Each field is read by its exact name, and the
 * accessor called on it sets the type it is read as. A field added to a record needs its own line
 * here, or it keeps the value it already had.
 */
#include "foundation/tables/level_rows.h"

#include "foundation/tables/table_node.h"

void ReadRow(const TableNode& n, LevelExp& r) {
  r.level = n["level"].Int();
  r.levelExp = n["levelExp"].Int();
  r.parts = n["parts"].Int();
  r.nutValue = n["nutValue"].Int();
  r.brandValue = n["brandValue"].Int();
}

// Unlike LevelExp, this row has no levelExp; it counts weaponParts and adds a sellPrice.
void ReadRow(const TableNode& n, LevelWpExp& r) {
  r.level = n["level"].Int();
  r.weaponParts = n["weaponParts"].Int();
  r.nutValue = n["nutValue"].Int();
  r.brandValue = n["brandValue"].Int();
  r.sellPrice = n["sellPrice"].Int();
}

void ReadRow(const TableNode& n, LevelBDInfo& r) {
  r.level = n["level"].Int();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.movingSpeed = n["movingSpeed"].Float();
  r.rotationSpeed = n["rotationSpeed"].Float();
  r.getMoney = n["getMoney"].Float();
  r.getExp = n["getExp"].Float();
}

// Matches the body row except for getMoney and getExp, which wheels do not carry.
void ReadRow(const TableNode& n, LevelWHInfo& r) {
  r.level = n["level"].Int();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.movingSpeed = n["movingSpeed"].Float();
  r.rotationSpeed = n["rotationSpeed"].Float();
}

void ReadRow(const TableNode& n, LevelWPInfo& r) {
  r.level = n["level"].Int();
  r.healthPoint = n["healthPoint"].Float();
  r.defensivePower = n["defensivePower"].Float();
  r.attackDamage = n["attackDamage"].Float();
  r.defensePenetration = n["defensePenetration"].Float();
  r.rotationAngle = n["rotationAngle"].Float();
  r.rotationSpeed = n["rotationSpeed"].Float();
  r.fireInterval = n["fireInterval"].Float();
  r.fireDistance = n["fireDistance"].Float();
  r.projectileSpeed = n["projectileSpeed"].Float();
  r.explosionRange = n["explosionRange"].Float();
}

void ReadRow(const TableNode& n, LevelAccount& r) {
  r.level = n["level"].Int();
  r.levelExp = n["levelExp"].Int();
  r.nutValue = n["nutValue"].Int();
  r.starValue = n["starValue"].Int();
  // Keys and values come from two separate arrays, each converted element by element by its
  // lambda: text for the keys, whole numbers for the values.
  n["itemKeys"].ReadArray(r.itemKeys, [](const TableNode& t, std::string& s) { s = t.Text(); });
  n["itemValues"].ReadArray(r.itemValues, [](const TableNode& t, std::int32_t& v) { v = t.Int(); });
}

// One general has many rows with the same key. LevelGeneralInfo joins key and level, so key "A" at
// level 3 is stored under "A_3", and that pair must be unique.
void ReadRow(const TableNode& n, LevelGeneral& r) {
  r.key = n["key"].Text();
  r.level = n["level"].Int();
  r.levelExp = n["levelExp"].Int();
  r.nutValue = n["nutValue"].Int();
  r.generalParts = n["generalParts"].Int();
  r.skill_Value1 = n["skill_Value1"].Float();
  r.skill_Value2 = n["skill_Value2"].Float();
  r.skill_Value3 = n["skill_Value3"].Float();
  r.skill_CoolTime = n["skill_CoolTime"].Float();
}

void ReadRow(const TableNode& n, StartLevel& r) {
  r.itemCode = n["itemCode"].Text();
  r.level = n["level"].Int();
}

void ReadRow(const TableNode& n, GetExpInfo& r) {
  r.enemyLevel = n["enemyLevel"].Int();
  r.commonExp = n["commonExp"].Int();
  r.bossExp = n["bossExp"].Int();
  r.finalBossExp = n["finalBossExp"].Int();
}

// EnemyDropInfo indexes these rows by enemyLevel, so a level may appear once in its list.
void ReadRow(const TableNode& n, DropItemInfo& r) {
  r.enemyLevel = n["enemyLevel"].Int();
  r.weaponPercent = n["weaponPercent"].Int();
  r.nutValue = n["nutValue"].Int();
  r.upStoneValue = n["upStoneValue"].Int();
  r.startRandPart = n["startRandPart"].Int();
  r.endRandPart = n["endRandPart"].Int();
}

void ReadRow(const TableNode& n, TreasureItems& r) {
  r.treasureBoxKey = n["treasureBoxKey"].Text();
  r.appearPercent = n["appearPercent"].Int();
  r.nutValue = n["nutValue"].Int();
  r.startValue = n["startValue"].Int();
  r.brandValue_KMD = n["brandValue_KMD"].Int();
  r.brandValue_IMT = n["brandValue_IMT"].Int();
  r.brandValue_288 = n["brandValue_288"].Int();
  r.brandValue_SVH = n["brandValue_SVH"].Int();
  // Box items are a nested list, read by this lambda for each element.
  n["boxItems"].ReadList(r.boxItems, [](const TableNode& t, BoxItem& b) {
    // The id is read as 64 bits, unlike the other numbers of the row, so narrowing it could cut
    // off large ids.
    b.id = t["id"].Int64();
    b.itemcode = t["itemcode"].Text();
    b.exp = t["exp"].Int();
    b.parts = t["parts"].Int();
    b.level = t["level"].Int();
  });
}
