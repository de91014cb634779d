// The table shapes: keyed look-ups, their precedence, level lists and the data errors.
#include <gtest/gtest.h>

#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/table_data_error.h"
#include "table_test_util.h"

namespace {

// Builds one named level list as JSON text. Each stat is factor times level, so a value tells both
// its list and its row: factor 4 at level 5 gives 20.
std::string LevelRows(const std::string& name, std::initializer_list<int> levels, float factor) {
  std::string out = "\"" + name + "\": [";
  bool first = true;
  for (int level : levels) {
    if (!first) out += ",";
    first = false;
    const std::string f = std::to_string(factor * static_cast<float>(level));
    out += "{\"level\":" + std::to_string(level) + ",\"healthPoint\":" + f +
           ",\"defensivePower\":" + f + ",\"movingSpeed\":" + f + ",\"rotationSpeed\":" + f +
           ",\"getMoney\":" + f + ",\"getExp\":" + f + "}";
  }
  return out + "]";
}

// The costs are the same in each row, as the tests only use how many rows there are and which
// levels they carry.
std::string CostRows(std::initializer_list<int> levels) {
  std::string out = "\"bodyExpList\": [";
  bool first = true;
  for (int level : levels) {
    if (!first) out += ",";
    first = false;
    out += "{\"level\":" + std::to_string(level) +
           ",\"levelExp\":10,\"parts\":1,\"nutValue\":100,\"brandValue\":1}";
  }
  return out + "]";
}

// The KMD, IMT and 288 lists always follow the cost levels; only SVH can be given others, to put
// that one list out of step. Factors 1 to 4 keep the brands' values apart.
std::string BodyLevels(std::initializer_list<int> cost, std::initializer_list<int> svh) {
  return "{" + CostRows(cost) + "," + LevelRows("bd_KMD_lvList", cost, 1) + "," +
         LevelRows("bd_IMT_lvList", cost, 2) + "," + LevelRows("bd_288_lvList", cost, 3) + "," +
         LevelRows("bd_SVH_lvList", svh, 4) + "}";
}

TEST(LevelTables, BrandLookUpIsExactAndUnknownBrandsGiveAZeroRow) {
  LevelBodyInfo table;
  LoadFromText(table, BodyLevels({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}));
  const LevelBDInfo* svh5 = table.GetBodyLevelData(5, "SVH");
  ASSERT_NE(svh5, nullptr);
  EXPECT_FLOAT_EQ(svh5->healthPoint, 20.0f);
  // Matching is case-sensitive, so "svh" is as unknown as "TO". An unknown brand gives a row of
  // zeros and not null, whatever the level asked for.
  for (const char* unknown : {"svh", "", "TO"}) {
    const LevelBDInfo* zero = table.GetBodyLevelData(3, unknown);
    ASSERT_NE(zero, nullptr) << unknown;
    EXPECT_EQ(zero->level, 0);
    EXPECT_EQ(zero->healthPoint, 0.0f);
    EXPECT_EQ(zero->getExp, 0.0f);
  }
  // The other kind of miss: a known brand without that level gives null, so callers need a null
  // check even when the brand is right.
  EXPECT_EQ(table.GetBodyLevelData(99, "KMD"), nullptr);
  EXPECT_EQ(table.GetMaxLevel(), 5);
}

TEST(LevelTables, CostListDrivesTheCountAndRowsKeepTheirOwnLevel) {
  LevelBodyInfo table;
  // Brand rows beyond the cost list are never indexed; levels out of step are found by level.
  LoadFromText(table, BodyLevels({1, 2, 3}, {1, 2, 4, 5, 6}));
  // Three cost rows mean that only the first three SVH rows count: levels 1, 2 and 4. Level 4 is
  // therefore found at the third place, 3 is not in the list at all, and 5 stands in the fourth
  // row, which is never reached.
  EXPECT_NE(table.GetBodyLevelData(4, "SVH"), nullptr);
  EXPECT_EQ(table.GetBodyLevelData(3, "SVH"), nullptr);
  EXPECT_EQ(table.GetBodyLevelData(5, "SVH"), nullptr);
  // Follows the cost list, although the SVH rows go up to level 6.
  EXPECT_EQ(table.GetMaxLevel(), 3);
}

TEST(LevelTables, AShortClassListIsReportedWithFileAndPath) {
  LevelBodyInfo table;
  try {
    // The file name is passed only so that it can be checked at the front of the message.
    LoadFromText(table, BodyLevels({1, 2, 3}, {1, 2}), "tables/level_body_info.json");
    // Reached only when nothing was thrown. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "a short list must not load silently";
  } catch (const TableDataError& error) {
    EXPECT_STREQ(error.what(),
                 "tables/level_body_info.json: $.bd_SVH_lvList: holds 2 rows, fewer than the 3 "
                 "of $.bodyExpList");
  }
}

TEST(LevelTables, WheelAndWeaponClassesAndAnEmptyCostList) {
  LevelWheelInfo wheels;
  LoadFromText(wheels,
               R"({"wheelExpList": [], "wh_Tire_lvList": [], "wh_Rail_lvList": [],
                   "wh_Leg_lvList": []})");
  EXPECT_EQ(wheels.GetMaxLevel(), 0);
  // "Rail" is a known class with no rows to search, so it gives null. "Tank" is no wheel class and
  // gets the row of zeros, even from an empty table.
  EXPECT_EQ(wheels.GetWheelLevelData(1, "Rail"), nullptr);
  EXPECT_NE(wheels.GetWheelLevelData(1, "Tank"), nullptr);  // all-zero row
}

TEST(Tables, ARepeatedKeyNamesTheRowThatRepeatsIt) {
  QuestInfo quests;
  // A complete, valid row, so that using it twice leaves the key as the only thing to refuse. The
  // index [1] in the expected message is the second copy, as rows count from 0.
  const std::string row =
      R"({"key":"DQ_1","eQuestType":0,"targetValue":1,"playerExpValue":0,"nutValue":0,
          "starValue":0,"brandValue_KMD":0,"brandValue_288":0,"brandValue_IMT":0,
          "brandValue_SVH":0,"itemKeys":["","",""],"itemValues":[0,0,0]})";
  try {
    LoadFromText(quests,
                 "{\"dailyQuestData\":[" + row + "," + row +
                     "],\"weeklyQuestData\":[],\"mainQuestData\":[],\"questText\":[]}",
                 "tables/quest_info.json");
    FAIL();
  } catch (const TableDataError& error) {
    EXPECT_STREQ(error.what(),
                 "tables/quest_info.json: $.dailyQuestData[1].key: duplicate key \"DQ_1\"");
  }
}

TEST(Tables, AWrongTypeNamesItsPath) {
  TipTextInfo tips;
  try {
    // "num" is the string "0" here; it is refused rather than converted to a number.
    LoadFromText(tips, R"({"tipTextList":[{"num":"0","texts":["a","b","c","d"]}]})", "tips.json");
    FAIL();
  } catch (const TableDataError& error) {
    EXPECT_STREQ(error.what(), "tips.json: $.tipTextList[0].num: expected an integer");
  }
}

// A complete quest row in which only the key and targetValue vary. Giving each row its own target
// lets a test see which list an answer came from.
std::string Quest(const std::string& key, int target) {
  return R"({"key":")" + key + R"(","eQuestType":0,"targetValue":)" + std::to_string(target) +
         R"(,"playerExpValue":0,"nutValue":0,"starValue":0,"brandValue_KMD":0,
            "brandValue_288":0,"brandValue_IMT":0,"brandValue_SVH":0,
            "itemKeys":["","",""],"itemValues":[0,0,0]})";
}

TEST(RegistryPrecedence, QuestDataLooksDailyThenWeeklyThenMain) {
  QuestInfo quests;
  LoadFromText(quests, "{\"dailyQuestData\":[" + Quest("Q_A_1", 1) + "],\"weeklyQuestData\":[" +
                           Quest("DQ_B_1", 2) + "," + Quest("Q_A_1", 3) + "],\"mainQuestData\":[" +
                           Quest("Q_A_1", 4) + "," + Quest("M_C_1", 5) + "],\"questText\":[]}");
  ASSERT_NE(quests.GetQuestData("Q_A_1"), nullptr);
  // "Q_A_1" is in all three lists, with targets 1, 3 and 4; getting 1 shows that the daily list
  // wins.
  EXPECT_EQ(quests.GetQuestData("Q_A_1")->targetValue, 1);
  EXPECT_EQ(quests.GetQuestData("DQ_B_1")->targetValue, 2);  // the weekly row, whatever its name
  EXPECT_EQ(quests.GetQuestData("M_C_1")->targetValue, 5);
  EXPECT_EQ(quests.GetQuestData("nothing"), nullptr);
  // The text list was loaded empty, and a missing text gives null rather than an exception.
  EXPECT_EQ(quests.GetQuestText(EQuestType::BossKill), nullptr);
}

TEST(RegistryPrecedence, StartLevelLooksBodyThenWheelThenWeapon) {
  StartLevelDataInfo starts;
  LoadFromText(starts, R"({
    "startBDLevelLists": [{"itemCode":"X_1","level":3}],
    "startWHLevelLists": [{"itemCode":"Y_1","level":5}],
    "startWPLevelLists": [{"itemCode":"X_1","level":7},{"itemCode":"Y_1","level":9},
                          {"itemCode":"Z_1","level":11}]})");
  // "X_1" is a body at 3 and a weapon at 7, so the body wins. "Y_1" is a wheel at 5 and a weapon
  // at 9, so the wheel wins. Only "Z_1" gets as far as the weapon list.
  EXPECT_EQ(starts.GetStarLevel("X_1"), 3);
  EXPECT_EQ(starts.GetStarLevel("Y_1"), 5);
  EXPECT_EQ(starts.GetStarLevel("Z_1"), 11);
  // A code found in none of the lists gives 0 and does not throw.
  EXPECT_EQ(starts.GetStarLevel("none"), 0);
}

TEST(Registry, DirectLookUpsThrowWhileGuardedOnesGiveNothing) {
  // A bare registry without the boot, so it holds only the tables loaded below.
  ResourceManager rss;
  const std::string info =
      R"([{"itemCode":"WP_KMD_001","itemImage":"a","itemGrade":1,
           "itemTexts":[{"itemName":"n","itemDesc":"d"}]}])";
  LoadFromText(rss.weaponInfo, "{\"weaponList\":" + info + "}");
  LoadFromText(rss.bodyInfo, R"({"bodyList":[]})");
  EXPECT_EQ(rss.GetWeaponInfo("WP_KMD_001").itemGrade, 1);
  EXPECT_THROW(rss.GetWeaponInfo("WP_KMD_999"), KeyNotFound);
  // The wheel and tool tables were never loaded, and an empty table behaves just like one that
  // lacks the key.
  EXPECT_THROW(rss.GetWheelInfo("WH_KMD_001"), KeyNotFound);
  EXPECT_THROW(rss.GetToolInfo("TO_WP_019"), KeyNotFound);
  // The body look-up is one of the guarded ones: callers get null and have to check for it, while
  // the weapon look-up above throws.
  EXPECT_EQ(rss.GetBodyInfo("BD_KMD_02_001"), nullptr);
  EXPECT_THROW(rss.GetStageSelectData("Chapter_1_1"), KeyNotFound);
  EXPECT_THROW(rss.GetAccountLevelEXP(2), KeyNotFound);
  try {
    rss.GetLevelGeneral("Megi", 3);
    FAIL();
  } catch (const KeyNotFound& error) {
    // The key is put together from both arguments, "Megi" and 3, and the exception carries the
    // combined form.
    EXPECT_EQ(error.Key(), "Megi_3");
  }
  EXPECT_EQ(rss.GetGachaItemRate(EGachaType::None, "WP_KMD_001"), nullptr);
}

TEST(Registry, PlayerAndEnemySetsAreSeparate) {
  ResourceManager rss;
  const std::string row = R"({"prefabPath":"","weaponDataList":[{
    "itemCode":"WP_E_001","eWeaponType":9,"eDamageAttribute":2,"prefabName":"p",
    "levelPresetKey":"","healthPoint":1,"defensivePower":1,"attackDamage":1,
    "defensePenetration":1,"rotationAngle":1,"rotationSpeed":1,"fireInterval":1,
    "fireDistance":1,"impactEffectKey":"","muzzleEffectKey":"","projectileKey":"",
    "tracerInterval":0,"tracerKey":"","projectileSpeed":1,"explosionRange":0,"bodyDamage":0,
    "weaponDamage":0,"wheelDamage":0,"eToolType":1,"targetMask":0}]})";
  LoadFromText(rss.enemyWeaponDataInfo, row);
  // The row stores the weapon type as the number 9, which has to read back as Shield.
  EXPECT_EQ(rss.GetEnemyWeaponData("WP_E_001").eWeaponType, EWeaponType::Shield);
  EXPECT_THROW(rss.GetWeaponData("WP_E_001"), KeyNotFound);
}

TEST(Rows, NewRowsStartAtTheirDefaults) {
  // A const object without an initialiser compiles only if BodyData has its own constructor or
  // gives each plain field a default, so the compiler helps to check this rule.
  const BodyData body;
  EXPECT_EQ(body.eMechaAttribute, EMechaAttribute::None);
  for (EToolType t : body.eToolTypes) EXPECT_EQ(t, EToolType::None);
  EXPECT_EQ(WheelData{}.eMechaAttribute, EMechaAttribute::None);
  EXPECT_EQ(WeaponData{}.eDamageAttribute, EDamageAttribute::None);
  EXPECT_EQ(WeaponData{}.attackDamage, 0.0f);
}

TEST(GachaPools, EachTypeReadsOnlyItsOwnPool) {
  GachaRateInfo gacha;
  std::string doc = "{";
  for (const char* pool : {"gacha_General_Star", "gacha_Tool_Star", "gacha_KMD_Star",
                           "gacha_KMD_Nut", "gacha_IMT_Star", "gacha_IMT_Nut", "gacha_288_Star",
                           "gacha_288_Nut", "gacha_SVH_Star", "gacha_SVH_Nut"}) {
    // One pool gets a row and the other nine are present but empty, so an answer can come only
    // from the Star_KMD pool.
    const bool star = std::string(pool) == "gacha_KMD_Star";
    // The text is longer than "{" from the second pool on, and only then is a comma put in front.
    doc += std::string(doc.size() > 1 ? "," : "") + "\"" + pool +
           "\":" + (star ? R"([{"itemCode":"WP_KMD_009","percent":2.5}])" : "[]");
  }
  LoadFromText(gacha, doc + "}");
  EXPECT_NE(gacha.GetGachaRate(EGachaType::Star_KMD, "WP_KMD_009"), nullptr);
  EXPECT_EQ(gacha.GetGachaRate(EGachaType::Nut_KMD, "WP_KMD_009"), nullptr);
  // A number outside the named pools gives null; it does not fall back to one of them.
  EXPECT_EQ(gacha.GetGachaRate(static_cast<EGachaType>(42), "WP_KMD_009"), nullptr);
}

}  // namespace

namespace {

TEST(Tables, AFailedReloadLeavesNoStaleRows) {
  TipTextInfo tips;
  LoadFromText(tips, R"({"tipTextList":[{"num":0,"texts":["a","b","c","d"]}]})");
  ASSERT_NE(tips.GetTipText(0), nullptr);
  EXPECT_THROW(LoadFromText(tips, R"({"tipTextList":[{"num":"x","texts":["a","b","c","d"]}]})"),
               TableDataError);
  // The earlier load had filled row 0. A null here shows that the failed load removed it, so
  // callers cannot go on with old data after an error.
  EXPECT_EQ(tips.GetTipText(0), nullptr);
}

}  // namespace
