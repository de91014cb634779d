// The shipped content: every table loads, and every key that code or another table names exists.
// A failure message names the table and the key, so a broken generator run is easy to trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/collider_bridge.h"
#include "battle/connect_point.h"
#include "battle/fov_2d.h"
#include "battle/mecha_body.h"
#include "battle/radar_with_fov_2d.h"
#include "battle/rotate_with_fov_2d.h"
#include "battle/weapon.h"
#include "battle/weapon_hp_linker.h"
#include "battle/weapon_melee.h"
#include "battle/weapon_system.h"
#include "battle/wheel.h"
#include "battle/wheel_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/line_renderer.h"
#include "engine/anim/material.h"
#include "engine/anim/particle_system.h"
#include "engine/core/layer_mask.h"
#include "engine/io/resources.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/image.h"
#include "equipment/body_item.h"
#include "equipment/button_selecter.h"
#include "equipment/button_selecter_group.h"
#include "equipment/equip_rules.h"
#include "equipment/equip_selecter.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/general_item.h"
#include "equipment/mecha_body_image.h"
#include "equipment/tool_item.h"
#include "equipment/weapon_item.h"
#include "equipment/wheel_image.h"
#include "equipment/wheel_item.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/template_loader.h"
#include "foundation/text/dialogue_enums.h"
#include "foundation/ui/sprite.h"
#include "lobby/item_display.h"
#include "lobby/main_lobby.h"
#include "shop/gacha_draws.h"
#include "tests/support/harness.h"

namespace {

// The second field of a part code, as in "WP_KMD_001". The same strings are keys of the brand
// texts, the UI texts and the body level rows, so a change here reaches several tests.
const std::vector<std::string> kBrands = {"KMD", "IMT", "288", "SVH"};
// These codes are bare names without a kind prefix, so Grantable finds them through its last
// lookup, the general table.
const std::vector<std::string> kGenerals = {"Megi", "Redeemer", "Amber", "Duke",
                                            "Nino", "Stella",   "Mark"};

// Cuts at each '_' and keeps empty parts: "BD_KMD_02_001" gives BD, KMD, 02 and 001, while an
// empty text gives one empty part. The result therefore has at least one element and [0] is valid
// on any text, but [1] needs a code with an underscore in it.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == '_') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The text after the last '_' has no separator behind it to push it in the loop.
  parts.push_back(part);
  return parts;
}

// Loads the shipped tables once per suite and shares them through statics. gtest makes a new
// fixture object for each test, so an ordinary member would not survive from one test to the next.
// The tests must leave the tables as they find them, because the following tests read the same
// ones.
class Content : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The root is process-wide state and LoadAll reads from it, so it has to be set first.
    kx::Resources::SetRoot({});
    rss_ = std::make_unique<ResourceManager>();
    // The result is stored and not asserted here; EveryShippedTableLoads checks it together with
    // the list of load errors.
    loaded_ = rss_->LoadAll();
  }
  static void TearDownTestSuite() { rss_.reset(); }

  // True when `code` names something the game can grant or show.
  static bool Grantable(const std::string& code) {
    // The part before the first '_' picks the one table that must hold the whole code:
    // "WP_KMD_001" is looked up among the weapons. These are the display tables; the stat tables
    // are not consulted.
    const ResourceManager& r = *rss_;
    const std::string kind = Split(code)[0];
    if (kind == "WP") return r.weaponInfo.dicWeaponList.count(code) > 0;
    if (kind == "BD") return r.bodyInfo.dicBodyList.count(code) > 0;
    if (kind == "WH") return r.wheelInfo.dicWheelList.count(code) > 0;
    if (kind == "TO") return r.toolInfo.dicToolList.count(code) > 0;
    if (kind == "IT") return r.itemDescInfo.dicItemDescList.count(code) > 0;
    // Anything without one of the prefixes above is taken for a general, such as "Mark". A code
    // with a mistyped prefix ends up here as well and is refused unless a general has that key.
    return r.generalInfo.dicGeneralDataList.count(code) > 0;
  }

  // The key has a text in each of the four languages.
  static void ExpectTranslated(const std::string& key) {
    const auto& texts = rss_->localData.uiText;
    const auto row = texts.find(key);
    // Guards the uses of `row` below. An assert inside a helper leaves just the helper, so the
    // caller's loop goes on with its next key.
    ASSERT_NE(row, texts.end()) << key;
    for (const char* lang : {"Korean", "English", "Japanese", "Russian"})
      EXPECT_FALSE(row->second.count(lang) == 0 || row->second.at(lang).empty())
          << key << " " << lang;
  }

  static std::unique_ptr<ResourceManager> rss_;
  static bool loaded_;
};

std::unique_ptr<ResourceManager> Content::rss_;
bool Content::loaded_ = false;

TEST_F(Content, EveryShippedTableLoads) {
  EXPECT_TRUE(loaded_);
  // LoadAll gives a single flag, so each stored error becomes a failure of its own that shows the
  // table and the path. The step count and progress below say that loading reached its end, which
  // is a separate matter: ContentErrors expects the full step count even from broken tables.
  for (const std::string& error : rss_->LoadErrors()) ADD_FAILURE() << error;
  EXPECT_TRUE(rss_->treasureReady);
  EXPECT_EQ(rss_->LoadedSteps(), ResourceManager::kStepCount);
  EXPECT_FLOAT_EQ(rss_->Progress(), 1.0f);
}

// Follows the item code across the tables that share it. Bodies are checked from display rows to
// stat and start rows and from stat rows back; tools are checked both ways between display and
// stat rows; wheels and weapons go from the display rows outward.
TEST_F(Content, PlayerItemsHaveDisplayStatAndStartRows) {
  const ResourceManager& r = *rss_;
  for (const auto& row : r.bodyInfo.bodyList) {
    EXPECT_TRUE(r.bodyDataInfo.dicBodyDataList.count(row.itemCode)) << row.itemCode;
    EXPECT_TRUE(r.startLevelDataInfo.dicStartBDLevel.count(row.itemCode)) << row.itemCode;
    EXPECT_EQ(row.itemTexts.size(), 4u) << row.itemCode;
  }
  for (const auto& row : r.wheelInfo.wheelList) {
    EXPECT_TRUE(r.wheelDataInfo.dicWheelDataList.count(row.itemCode)) << row.itemCode;
    EXPECT_TRUE(r.startLevelDataInfo.dicStartWHLevel.count(row.itemCode)) << row.itemCode;
  }
  for (const auto& row : r.weaponInfo.weaponList) {
    EXPECT_TRUE(r.weaponDataInfo.dicWeaponDataList.count(row.itemCode)) << row.itemCode;
    EXPECT_TRUE(r.startLevelDataInfo.dicStartWPLevel.count(row.itemCode)) << row.itemCode;
  }
  for (const auto& row : r.bodyDataInfo.bodyDataList)
    EXPECT_NE(r.GetBodyInfo(row.itemCode), nullptr) << row.itemCode;
  for (const auto& row : r.toolDataInfo.toolDataList)
    EXPECT_TRUE(r.toolInfo.dicToolList.count(row.itemCode)) << row.itemCode;
  for (const auto& row : r.toolInfo.toolList)
    EXPECT_TRUE(r.toolDataInfo.dicToolDataList.count(row.itemCode)) << row.itemCode;
  // Every brand makes bodies, wheels and weapons; the collection page groups by brand.
  for (const std::string& brand : kBrands) {
    // Adding the result of a comparison adds 1 for a match and 0 otherwise, so these end up as
    // counts. "BD_KMD_02_001" adds one body to KMD and nothing to the other brands.
    int bodies = 0, wheels = 0, weapons = 0;
    for (const auto& row : r.bodyInfo.bodyList) bodies += Split(row.itemCode)[1] == brand;
    for (const auto& row : r.wheelInfo.wheelList) wheels += Split(row.itemCode)[1] == brand;
    for (const auto& row : r.weaponInfo.weaponList) weapons += Split(row.itemCode)[1] == brand;
    EXPECT_GT(bodies, 0) << brand;
    EXPECT_GT(wheels, 0) << brand;
    EXPECT_GT(weapons, 0) << brand;
    EXPECT_TRUE(r.brandTextInfo.dicBrandText.count(brand)) << brand;
    EXPECT_NE(r.GetLocalUIText(brand), "") << brand;
  }
}

// Each enemy stat row needs two partners under the same code: a row in the player's display table,
// which is where Grantable looks, and a row in the enemy's own display table. A new enemy part
// without a player counterpart fails on the first of the two.
TEST_F(Content, EnemyPartsAreGrantableWhenTheyDrop) {
  const ResourceManager& r = *rss_;
  for (const auto& row : r.enemyBodyDatgaInfo.bodyDataList) {
    EXPECT_TRUE(Grantable(row.itemCode)) << row.itemCode;
    EXPECT_TRUE(r.enemyBodyInfo.dicBodyList.count(row.itemCode)) << row.itemCode;
  }
  for (const auto& row : r.enemyWheelDataInfo.wheelDataList) {
    EXPECT_TRUE(Grantable(row.itemCode)) << row.itemCode;
    EXPECT_TRUE(r.enemyWheelInfo.dicWheelList.count(row.itemCode)) << row.itemCode;
  }
  for (const auto& row : r.enemyWeaponDataInfo.weaponDataList) {
    EXPECT_TRUE(Grantable(row.itemCode)) << row.itemCode;
    EXPECT_TRUE(r.enemyWeaponInfo.dicWeaponList.count(row.itemCode)) << row.itemCode;
  }
}

// The codes here are written out by hand. The tests that loop over table rows can't notice that
// one of them has gone, since a deleted row is simply not visited.
TEST_F(Content, StarterKitAndNamedCodesExist) {
  const ResourceManager& r = *rss_;
  for (const char* code : {"WP_KMD_001", "BD_KMD_02_001", "WH_KMD_001", "TO_WP_019", "TO_WP_039",
                           "BD_KMD_03_001", "BD_SVH_04_001"})
    EXPECT_TRUE(Grantable(code)) << code;
  EXPECT_GT(r.GetStartLevel("WP_KMD_001"), 0);
  EXPECT_GT(r.GetStartLevel("BD_KMD_02_001"), 0);
  EXPECT_GT(r.GetStartLevel("WH_KMD_001"), 0);
  // The first starter tool fits the starter weapon, so tool linking can be learnt at once.
  EXPECT_EQ(r.GetToolData("TO_WP_019").eToolType, r.GetWeaponData("WP_KMD_001").eToolType);
  for (const std::string& general : kGenerals) {
    EXPECT_NE(r.GetGeneralInfo(general), nullptr) << general;
    // GetLevelGeneral gives a reference, so it has no null to return and the test expects a
    // missing row to show as an exception. The pointer lookups around it are compared with nullptr
    // instead.
    for (int level = 1; level <= 60; ++level)
      EXPECT_NO_THROW(r.GetLevelGeneral(general, level)) << general << " " << level;
  }
  for (const char* code :
       {"IT_ToolGacha_001", "IT_GeneralGacha_001", "IT_KMDGacha_001", "IT_IMTGacha_001",
        "IT_288Gacha_001", "IT_SVHGacha_001", "IT_StarCandy_001", "IT_NUT_001", "IT_GreenStone_001",
        "IT_RedStone_001", "IT_YellowStone_001", "IT_PurpleStone_001", "IT_ToolGacha_003",
        "IT_ToolGacha_004", "IT_GeneralGacha_004", "IT_KMDGacha_004", "IT_IMTGacha_004",
        "IT_288Gacha_004", "IT_SVHGacha_004"}) {
    // A ticket or currency needs both a description and item data, which come from separate
    // lookups; one can be present without the other.
    EXPECT_NE(r.GetItemDescInfo(code), nullptr) << code;
    EXPECT_NE(r.GetItemData(code), nullptr) << code;
  }
  // The experience items are asked for a description alone. The prefixes end in "00", so sizes 1
  // to 4 build codes from "IT_BDEXP_001" to "IT_BDEXP_004", twelve codes over the three prefixes.
  EXPECT_NE(r.GetItemDescInfo("IT_Exp_001"), nullptr);
  for (const char* prefix : {"IT_BDEXP_00", "IT_WHEXP_00", "IT_GEEXP_00"})
    for (int size = 1; size <= 4; ++size)
      EXPECT_NE(r.GetItemDescInfo(prefix + std::to_string(size)), nullptr) << prefix << size;
  const ItemData* kmdTicket = r.GetItemData("IT_KMDGacha_001");
  ASSERT_NE(kmdTicket, nullptr);
  EXPECT_EQ(kmdTicket->eItemType, EItemType::Gacha_KMD);
}

// Gathers the grades seen for each tool type and compares the whole set, so a grade outside 1 to 6
// fails just as an absent one does. Several tools of one type and grade count once.
TEST_F(Content, ToolsOfEveryGradeForEveryKind) {
  std::map<EToolType, std::set<int>> grades;
  for (const auto& row : rss_->toolDataInfo.toolDataList)
    grades[row.eToolType].insert(row.toolGrade);
  // operator[] creates an empty set for a type with no tools, which then fails the comparison and
  // names the type by its number.
  for (int kind = 1; kind <= 13; ++kind)
    EXPECT_EQ(grades[static_cast<EToolType>(kind)], (std::set<int>{1, 2, 3, 4, 5, 6})) << kind;
}

TEST_F(Content, EveryPictureTheWeaponsPageBuildsForAShippedCodeResolves) {
  const ResourceManager& r = *rss_;
  for (const auto& row : r.weaponInfo.weaponList) {
    // The picture name is worked out from the code and then has to lead to an image, so the two
    // stages are checked apart. The assert is needed because `*name` is read next, and it ends the
    // test at the first code without a name.
    const std::optional<std::string> name = lobby::ItemPictureName(r, row.itemCode);
    ASSERT_TRUE(name.has_value()) << row.itemCode;
    EXPECT_TRUE(r.GetUIImage(*name).has_value()) << row.itemCode << ": " << *name;
  }
  // Goes over equip's own brand list and not kBrands, so a brand added there has its stone icon
  // checked without a change here.
  for (const equip::Brand& brand : equip::Brands())
    EXPECT_TRUE(r.GetUIImage(std::string(brand.stoneIcon)).has_value()) << brand.code;
  // The page's own and the lobby's brand, tool-type and weapon-type pictures.
  for (const char* name :
       {"Emblem_KMD", "Emblem_IMT", "Emblem_288", "Emblem_SVH", "Tool_Knife", "Tool_Fuel",
        "Tool_Bomb", "Tool_Rocket", "Tool_Bullet", "Tool_Energy", "WeaponType_Pistol",
        "WeaponType_MachineGun", "WeaponType_Sniper", "WeaponType_Missile",
        "WeaponType_GuidedMissile", "WeaponType_HighAngleCannon", "WeaponType_Melee",
        "WeaponType_FlameThrower", "WeaponType_Laser"})
    EXPECT_TRUE(kx::Resources::Exists(std::string("images/UI/Equipment/") + name + ".png")) << name;
}

// Works out the highest level an item can reach from the shipped rows, then asks each level table
// for the levels from 1 to one past it. The extra level matters because an upgrade is paid from
// the row of the next level, as the lobby tutorial's road does with the starter wheel.
TEST_F(Content, LevelTablesCoverEveryReachableLevelPlusOne) {
  const ResourceManager& r = *rss_;
  int highest = 60;  // enemies reach 60; the account cap is 59, whose next row is 60
  // The larger of two limits. A grade 3 item that starts at level 1 gets max(30, 1 + 15) = 30; one
  // that starts at level 20 gets max(30, 20 + 15) = 35. The second limit wins once the start level
  // is above five times the grade.
  const auto cap = [&](const std::string& code, int grade) {
    return std::max(grade * 10, r.GetStartLevel(code) + 5 * grade);
  };
  for (const auto& row : r.bodyInfo.bodyList)
    highest = std::max(highest, cap(row.itemCode, row.itemGrade));
  for (const auto& row : r.wheelInfo.wheelList)
    highest = std::max(highest, cap(row.itemCode, row.itemGrade));
  for (const auto& row : r.weaponInfo.weaponList)
    highest = std::max(highest, cap(row.itemCode, row.itemGrade));
  const int needed = highest + 1;
  // The tables' own maximum is compared first, and the loop then visits the levels one by one, so
  // a gap in the middle is caught even when the maximum is high enough.
  EXPECT_GE(r.GetBodyMaxLevel(), needed);
  EXPECT_GE(r.GetWheelMaxLevel(), needed);
  EXPECT_GE(r.GetWeaponMaxLevel(), needed);
  for (int level = 1; level <= needed; ++level) {
    EXPECT_NE(r.GetBodyExpPreset(level), nullptr) << level;
    EXPECT_NE(r.GetWheelExpPreset(level), nullptr) << level;
    EXPECT_NE(r.GetWeaponExpPreset(level), nullptr) << level;
    // Stat rows are found by level and class together, the class being the brand for bodies. One
    // level therefore needs four body rows, three wheel rows and four weapon rows, and adding a
    // class means adding a row at each level.
    for (const std::string& brand : kBrands)
      EXPECT_NE(r.levelBodyInfo.GetBodyLevelData(level, brand), nullptr) << brand << level;
    for (const char* cls : {"Tire", "Rail", "Leg"})
      EXPECT_NE(r.levelWheelInfo.GetWheelLevelData(level, cls), nullptr) << cls << level;
    for (const char* cls : {"Melee", "Missile", "Bullet", "Laser"})
      EXPECT_NE(r.levelWeaponInfo.GetWeaponLevelData(level, cls), nullptr) << cls << level;
    EXPECT_NE(r.GetEnemyExpInfo(level), nullptr) << level;
    EXPECT_NE(r.GetDropItemInfo(level), nullptr) << level;
  }
  // An account begins at level 1 and reads a level's row on the way to that level, as RoadLedger
  // does, so the first row needed is that of level 2.
  for (int level = 2; level <= 60; ++level) {
    // The loop below makes the same call again; without this assert a missing row would leave the
    // test as an uncaught exception that doesn't name the level.
    ASSERT_NO_THROW(r.GetAccountLevelEXP(level)) << level;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string& code = r.GetAccountLevelEXP(level).itemKeys[i];
      // An empty key is an unused reward slot, not an error.
      if (!code.empty()) {
        EXPECT_TRUE(Grantable(code)) << level << " " << code;
      }
    }
  }
  // Every starting item can be levelled and its machine has a finite combat power.
  UtilFunction::Machine starter{{"BD_KMD_02_001", r.GetStartLevel("BD_KMD_02_001"), {}},
                                {"WH_KMD_001", r.GetStartLevel("WH_KMD_001"), {}},
                                {{"WP_KMD_001", r.GetStartLevel("WP_KMD_001"), {}}}};
  // Runs the real combat power sum on the starter machine, so it also shows that the stat and
  // level rows of the three parts work together.
  const int cp = UtilFunction::GetTotalCP(r, starter, [](std::int64_t) { return ""; });
  // The result is an int, so being finite is tested as a range: 1 to 999999 passes.
  EXPECT_GT(cp, 0);
  EXPECT_LT(cp, 1000000);
}

TEST_F(Content, EveryStageHasItsRowsRewardsAndQuestTexts) {
  const ResourceManager& r = *rss_;
  // The keys are built from numbers and not read from the tables, so a stage that is absent from
  // the tables is still asked for.
  std::vector<std::string> keys;
  for (int c = 1; c <= 10; ++c)
    for (int s = 1; s <= 10; ++s)
      keys.push_back("Chapter_" + std::to_string(c) + "_" + std::to_string(s));
  for (int d = 1; d <= 3; ++d)
    for (int s = 1; s <= 5; ++s)
      keys.push_back("Stage_" + std::to_string(d) + "_" + std::to_string(s));
  // Ten chapters of ten stages and three groups of five give 100 + 15 = 115. This checks the loops
  // above and not the tables.
  ASSERT_EQ(keys.size(), 115u);
  for (const std::string& key : keys) {
    // Both lookups are asserted before the references below are taken from the same calls, so a
    // missing stage is reported by its key.
    ASSERT_NO_THROW(r.GetStageSelectData(key)) << key;
    ASSERT_NO_THROW(r.GetStageItemsKeys(key)) << key;
    const StageSelectData& stage = r.GetStageSelectData(key);
    for (EStageQuestType type : stage.eStageQuestType)
      EXPECT_NO_THROW(r.GetStageSelectText(type)) << key;
    // The level is stored as a text with three characters ahead of the digits; if they were "abc",
    // then "abc12" would give 12. A text that is too short, or has no number at that place, throws
    // and fails the test.
    const int level = std::stoi(stage.rcLevel.substr(3));
    EXPECT_NE(r.GetEnemyExpInfo(level), nullptr) << key;
    EXPECT_NE(r.GetDropItemInfo(level), nullptr) << key;
    const StageGetItemKeys& items = r.GetStageItemsKeys(key);
    for (const std::string& code : items.firstGetkey)
      if (!code.empty()) {
        EXPECT_TRUE(Grantable(code)) << key << " " << code;
      }
    for (const std::string& code : items.repeatGetKey)
      if (!code.empty()) {
        EXPECT_TRUE(Grantable(code)) << key << " " << code;
      }
  }
  // Quest types 0 to 6 make seven texts. The size fails on an extra row, the loop on a type
  // without one.
  EXPECT_EQ(r.stageSelectInfo.stageSelectText.size(), 7u);
  for (int type = 0; type <= 6; ++type)
    EXPECT_NO_THROW(r.GetStageSelectText(static_cast<EStageQuestType>(type))) << type;
  for (int c = 1; c <= 10; ++c) EXPECT_NE(r.GetStarReward("Chapter_" + std::to_string(c)), nullptr);
  for (int d = 1; d <= 3; ++d) EXPECT_NE(r.GetStarReward("Stage_" + std::to_string(d)), nullptr);
  // The ten chapters and three stage groups asked for above make 13, so a further reward row under
  // another key fails here.
  EXPECT_EQ(r.starRewardInfo.starRewardLists.size(), 13u);
  for (const auto& box : r.treasureBoxInfo.boxDataList)
    for (const TreasureBoxItem& item : box.boxItems)
      EXPECT_TRUE(Grantable(item.itemcode)) << box.treasureBoxKey << " " << item.itemcode;
  for (int c = 1; c <= 10; ++c)
    EXPECT_NE(r.GetBossNameData("Boss_Chapter_" + std::to_string(c)), nullptr) << c;
}

TEST_F(Content, QuestsFillEverySlotAndChain) {
  const QuestInfo& q = rss_->questInfo;
  // Set-up copies the rows by position: their kinds must match the counters of each slot.
  const std::vector<EQuestType> daily = {EQuestType::WeaponLevelUp, EQuestType::BodyLevelUp,
                                         EQuestType::WheelLevelUp,  EQuestType::WatchAD,
                                         EQuestType::BossKill,      EQuestType::MissionComplete};
  const std::vector<EQuestType> weekly = {
      EQuestType::WeaponLevelUp, EQuestType::BodyLevelUp,    EQuestType::WheelLevelUp,
      EQuestType::ToolLevelUp,   EQuestType::GeneralLevelUp, EQuestType::SpendNut,
      EQuestType::SpendStar,     EQuestType::WatchAD,        EQuestType::EnemyKill,
      EQuestType::TreasureGet,   EQuestType::MissionComplete};
  // The loops below use one index for both lists, so the tables must be at least as long as the
  // expected lists. Rows beyond the six daily and eleven weekly positions are allowed, and their
  // kinds are not compared.
  ASSERT_GE(q.dailyQuestData.size(), daily.size());
  ASSERT_GE(q.weeklyQuestData.size(), weekly.size());
  for (std::size_t i = 0; i < daily.size(); ++i) {
    EXPECT_EQ(q.dailyQuestData[i].eQuestType, daily[i]) << i;
    EXPECT_EQ(Split(q.dailyQuestData[i].key)[0], "DQ");
  }
  for (std::size_t i = 0; i < weekly.size(); ++i) {
    EXPECT_EQ(q.weeklyQuestData[i].eQuestType, weekly[i]) << i;
    EXPECT_EQ(Split(q.weeklyQuestData[i].key)[0], "WQ");
  }
  // Counts the main quests of each kind, with the enum value as the key.
  std::map<int, int> chains;
  for (const auto& row : q.mainQuestData) {
    ++chains[static_cast<int>(row.eQuestType)];
    const auto parts = Split(row.key);
    // parts[2] is read on the next line, so a key needs at least two underscores. In a key shaped
    // like "A_B_3" the third part is "3", and a part that doesn't start with a number makes stoi
    // throw.
    ASSERT_GE(parts.size(), 3u) << row.key;
    EXPECT_NO_THROW(std::stoi(parts[2])) << row.key;  // orders the chain
  }
  // All nineteen kinds need at least one main quest. A kind that wasn't counted above reads as 0
  // here and fails.
  for (int kind = 0; kind <= 18; ++kind) EXPECT_GT(chains[kind], 0) << kind;
  // Holds pointers into the three lists, so the lists must not be resized while `all` is in use.
  std::vector<const QuestData*> all;
  for (const auto* list : {&q.dailyQuestData, &q.weeklyQuestData, &q.mainQuestData})
    for (const auto& row : *list) all.push_back(&row);
  for (const QuestData* row : all) {
    EXPECT_NE(q.GetQuestText(row->eQuestType), nullptr) << row->key;
    // Counts the reward slots a quest would fill: one for each amount that isn't zero and, further
    // down, one for each item code. A quest that gives experience, nuts and two items uses 1 + 1 +
    // 2 = 4 of the 5 slots.
    int slots = (row->playerExpValue != 0) + (row->nutValue != 0) + (row->starValue != 0) +
                (row->brandValue_KMD != 0) + (row->brandValue_IMT != 0) +
                (row->brandValue_288 != 0) + (row->brandValue_SVH != 0);
    for (const std::string& code : row->itemKeys)
      if (!code.empty()) {
        EXPECT_TRUE(Grantable(code)) << row->key << " " << code;
        ++slots;
      }
    EXPECT_LE(slots, 5) << row->key << " shows more rewards than a row has slots";
  }
  for (const auto& row : q.mainQuestData)
    if (row.eQuestType == EQuestType::MapClear) {
      // The target has to be a multiple of ten: 20 passes, 25 fails.
      EXPECT_EQ(row.targetValue % 10, 0) << row.key;
    }
}

// Compares the client's ten pools with the server's file table by table and item by item. The
// pairing goes by position, so `pools` must keep the order of the file: swapping two tables or two
// items on one side fails although the odds are unchanged.
TEST_F(Content, GachaPoolsMatchTheServerTables) {
  const GachaRateInfo& g = rss_->gachaRateInfo;
  const std::vector<std::pair<std::string, const GachaRateInfo::Pool*>> pools = {
      {"ALL_General_Star", &g.gacha_General_Star}, {"ALL_Tool_Star", &g.gacha_Tool_Star},
      {"ALL_KMD_Nut", &g.gacha_KMD_Nut},           {"ALL_KMD_Star", &g.gacha_KMD_Star},
      {"ALL_IMT_Nut", &g.gacha_IMT_Nut},           {"ALL_IMT_Star", &g.gacha_IMT_Star},
      {"ALL_288_Nut", &g.gacha_288_Nut},           {"ALL_288_Star", &g.gacha_288_Star},
      {"ALL_SVH_Nut", &g.gacha_SVH_Nut},           {"ALL_SVH_Star", &g.gacha_SVH_Star}};
  const auto text = kx::Resources::ReadText("server/probability_tables.json");
  ASSERT_TRUE(text.has_value());
  const auto server = nlohmann::json::parse(*text);
  // The equal sizes asserted here, and again for each pool, are what make one index valid on both
  // sides.
  ASSERT_EQ(server.at("tables").size(), pools.size());
  for (std::size_t i = 0; i < pools.size(); ++i) {
    const auto& table = server.at("tables")[i];
    const auto& [name, pool] = pools[i];
    EXPECT_EQ(table.at("probabilityName"), name);
    ASSERT_FALSE(pool->empty()) << name;
    ASSERT_EQ(table.at("items").size(), pool->size()) << name;
    double sum = 0;
    for (std::size_t k = 0; k < pool->size(); ++k) {
      const auto& item = table.at("items")[k];
      EXPECT_EQ(item.at("itemcode"), (*pool)[k].itemCode) << name;
      // The two percentages are compared in single precision, within the small rounding that
      // EXPECT_FLOAT_EQ accepts. The sum is built from the file's doubles, because adding up
      // floats could drift past the 1e-6 allowed below.
      EXPECT_FLOAT_EQ(item.at("percent").get<float>(), (*pool)[k].percent) << name;
      EXPECT_TRUE(Grantable((*pool)[k].itemCode)) << name << " " << (*pool)[k].itemCode;
      // The draw's own test: every row a card needs is there.
      EXPECT_TRUE(shop::IsDrawableCode(*rss_, (*pool)[k].itemCode))
          << name << " " << (*pool)[k].itemCode;
      sum += item.at("percent").get<double>();
    }
    EXPECT_NEAR(sum, 100.0, 1e-6) << name;
  }
  // Grantable accepts a code of any kind, so these two loops narrow it down: the general pool must
  // hold generals and the tool pool must hold tools.
  for (const auto& row : g.gacha_General_Star)
    EXPECT_NE(rss_->GetGeneralInfo(row.itemCode), nullptr) << row.itemCode;
  for (const auto& row : g.gacha_Tool_Star) EXPECT_EQ(Split(row.itemCode)[0], "TO");
}

TEST_F(Content, ShopTipsAndTexts) {
  const ResourceManager& r = *rss_;
  for (const char* product :
       {"starcandy_42", "starcandy_185", "starcandy_290", "starcandy_690", "starcandy_1290",
        "starcandy_2760", "starcandy_3810", "starcandy_5120", "qv_starter_pack", "qv_low_pack",
        "qv_middle_pack", "qv_high_pack", "qv_hurry_pack", "qv_need_pack", "qv_warhorn_subscribe",
        "Challenge"})
    EXPECT_NE(r.GetShopItem(product), nullptr) << product;
  // Tips are asked for by number, from 0 to one less than the size of the list. An empty list is
  // refused first, as the loop would then check nothing.
  const int tips = static_cast<int>(r.tipTextInfo.tipTextList.size());
  ASSERT_GT(tips, 0);
  for (int n = 0; n < tips; ++n) EXPECT_NE(r.GetTipText(n), nullptr) << n;
}

TEST_F(Content, LocalisationHasEveryKeyTheCodeAsksForInEveryLanguage) {
  const ResourceManager& r = *rss_;
  std::vector<std::string> keys = {"Reinforce_Text",
                                   "Made_Text",
                                   "Pistol_Text",
                                   "MachineGun_Text",
                                   "Sniper_Text",
                                   "Missile_Text",
                                   "GuidedMissile_Text",
                                   "HighAngleCannon_Text",
                                   "Melee_Text",
                                   "FlameThrower_Text",
                                   "Laser_Text",
                                   "Wheel_Text",
                                   "Rail_Text",
                                   "Leg_Text",
                                   "HealthPoint_Text",
                                   "DefensivePower_Text",
                                   "MovingSpeed_Text",
                                   "RotationSpeed_Text",
                                   "AttackDamage_Text",
                                   "Penetration_Text",
                                   "FireInterval_Text",
                                   "FireDistance_Text",
                                   "ProjectileSpeed_Text",
                                   "ExplosionRange_Text",
                                   "GetPriceAmount",
                                   "GetExpAmount",
                                   "CoolTime_Text",
                                   "SkillRange_Text",
                                   "DamageCoefficient_Text",
                                   "Duration_Text",
                                   "Shop_Limit_Info2",
                                   "expop_weapon",
                                   "expop_bodyA",
                                   "expop_bodyB",
                                   "expop_wheelA",
                                   "expop_wheelB",
                                   "expop_generalA",
                                   "expop_generalB",
                                   "Review_Text1",
                                   "Review_Text2",
                                   "Review_Text3",
                                   "Review_Left1",
                                   "Review_Left2",
                                   "Review_Right1",
                                   "Review_Right2",
                                   "Review_Right3",
                                   "KMD",
                                   "IMT",
                                   "288",
                                   "SVH"};
  // This family of keys and the two after it are a fixed prefix plus a name: "Sell" becomes
  // "WarningTitle_Sell" and "SlowInit" becomes "Notice_SlowInit". A new warning or notice needs
  // its name in the matching list to be covered.
  for (const char* title : {"Sell", "Upgrade", "Make", "Shop", "Stage", "Ads", "Read"})
    keys.push_back(std::string("WarningTitle_") + title);
  for (const char* desc :
       {"Equip",    "Material", "Upgrade",    "Make",      "StarCandy",    "Nut",       "Mileage",
        "Chapter",  "Stage",    "Limit",      "ToolEquip", "Ads",          "WeaponTap", "BodyTap",
        "WheelTap", "ToolTap",  "GeneralTap", "ShopTap",   "AdventureTap", "EventTap",  "PostTap"})
    keys.push_back(std::string("WarningDesc_") + desc);
  // The notices of start-up, the title and the save files.
  for (const char* notice :
       {"SlowInit", "ServerDown", "ServerError", "LoginFailed", "NickBadFormat", "NickDuplicate",
        "NickFailed", "SaveRestored", "SaveStartedNew", "SaveUnwritable"})
    keys.push_back(std::string("Notice_") + notice);
  for (const std::string& key : keys) {
    const auto row = r.localData.uiText.find(key);
    // Stops at the first absent key, because `row` is read next. A language that is absent or
    // empty is a plain expectation, so the gaps of one key are listed together.
    ASSERT_NE(row, r.localData.uiText.end()) << key;
    for (const char* lang : {"Korean", "English", "Japanese", "Russian"})
      EXPECT_FALSE(row->second.count(lang) == 0 || row->second.at(lang).empty())
          << key << " " << lang;
  }
  // Goes the other way, from the table to the languages, and so reaches keys that are not listed
  // above. It counts the entries and doesn't look at their text; a fifth language entry fails as a
  // lacking one does.
  for (const auto& [key, texts] : r.localData.uiText) EXPECT_EQ(texts.size(), 4u) << key;
}

// Labels of the scenes and templates name their text by key (LocalizedText).
TEST_F(Content, EveryLabelKeyOfTheDocumentsIsTranslated) {
  std::vector<std::string> keys;
  // A lambda has no name to call itself by, so it receives itself as `self` and passes that on. It
  // captures `keys` by reference, and the matches of all the files end up in the one list.
  const auto collect = [&keys](const auto& self, const nlohmann::json& node) -> void {
    if (node.is_object() && node.value("type", "") == "LocalizedText")
      keys.push_back(node.value("key", ""));
    // The descent also goes into a node that has just matched, and into arrays and objects alike,
    // so the depth of a label in the document makes no difference.
    if (node.is_structured())
      for (const auto& value : node) self(self, value);  // members or elements
  };
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(kx::Resources::Root() / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      // With exceptions turned off, text that isn't valid JSON parses to a discarded value. That
      // is neither an object nor an array, so the walk adds no keys for it and goes on with the
      // next document.
      collect(collect, nlohmann::json::parse(in, nullptr, false));
    }
  }
  // Without a single key the loop below would pass while checking nothing, so an empty result
  // counts as a failure.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) ExpectTranslated(key);
}

// The item card templates: a grade badge for every grade the display tables hold, five + five
// stars on the tool card for every tool grade, and every picture a card can show resolves.
class CardTemplates : public ::testing::Test {
 protected:
  // Runs before each test, so these tests have tables of their own and share nothing with Content.
  // A failed assert in SetUp makes gtest skip the test body, which may then rely on loaded tables.
  void SetUp() override {
    kx::Resources::SetRoot({});
    ASSERT_TRUE(rss.LoadAll());
  }
  // Gives 0 for an empty table, which the test refuses before it compares any badges.
  static int HighestGrade(const std::unordered_map<std::string, const ItemInfo*>& rows) {
    int top = 0;
    for (const auto& [code, row] : rows) top = std::max(top, row->itemGrade);
    return top;
  }
  /// Every Image's picture in the tree and every picture field of the card resolves.
  static void ExpectPicturesResolve(const kx::GameObject& root,
                                    const std::vector<std::string>& fields) {
    for (const kx::Image* image : root.GetComponentsInChildren<kx::Image>(true)) {
      // An Image in the tree may be left without a picture. The card's own picture fields get no
      // such exception: each name in `fields` has to resolve.
      if (image->sprite.empty()) continue;
      EXPECT_TRUE(Sprite::Load(image->sprite).has_value()) << root.name() << " " << image->sprite;
    }
    for (const std::string& sprite : fields)
      EXPECT_TRUE(Sprite::Load(sprite).has_value()) << root.name() << " " << sprite;
  }

  // Not used by name in the tests. As the first member it is built before the tables and destroyed
  // after them, so it is there whenever a template is loaded.
  kx::test::Harness h;
  ResourceManager rss;
};

TEST_F(CardTemplates, BadgesCoverTheHighestGradeAndToolCardsCarryFivePlusFiveStars) {
  // Pairs a card template with the highest grade among the rows it shows. The list card and the
  // part card of a kind share one table and so get the same number.
  struct Graded {
    const char* path;
    int highest;
  };
  const Graded graded[] = {
      {"UI/Equipment/WeaponItem", HighestGrade(rss.weaponInfo.dicWeaponList)},
      {"UI/Equipment/WeaponPartItem", HighestGrade(rss.weaponInfo.dicWeaponList)},
      {"UI/Equipment/BodyItem", HighestGrade(rss.bodyInfo.dicBodyList)},
      {"UI/Equipment/BodyPartItem", HighestGrade(rss.bodyInfo.dicBodyList)},
      {"UI/Equipment/WheelItem", HighestGrade(rss.wheelInfo.dicWheelList)},
      {"UI/Equipment/WheelPartItem", HighestGrade(rss.wheelInfo.dicWheelList)},
  };
  for (const Graded& g : graded) {
    // Adds the template path to the failures reported during this pass of the loop.
    SCOPED_TRACE(g.path);
    ASSERT_GT(g.highest, 0);
    kx::Ref<kx::GameObject> card = TemplateLoader::Load(g.path);
    ASSERT_TRUE(card);
    std::vector<kx::Ref<kx::GameObject>> badges;
    std::vector<std::string> frames;
    // The component found on the card's root tells which kind of card it is. A weapon card has
    // frames for bullet, missile and melee in four brands, twelve in all; body and wheel cards
    // have the four brands and one frame for the incomplete state.
    if (const auto* w = card->GetComponent<WeaponItem>()) {
      badges = w->objGrade;
      frames = {w->bulletFrame_KMD,  w->bulletFrame_IMT,  w->bulletFrame_288,  w->bulletFrame_SVH,
                w->missileFrame_KMD, w->missileFrame_IMT, w->missileFrame_288, w->missileFrame_SVH,
                w->meleeFrame_KMD,   w->meleeFrame_IMT,   w->meleeFrame_288,   w->meleeFrame_SVH};
    } else if (const auto* b = card->GetComponent<BodyItem>()) {
      badges = b->objGrade;
      frames = {b->frame_KMD, b->frame_IMT, b->frame_288, b->frame_SVH, b->frame_NotComplete};
    } else if (const auto* wh = card->GetComponent<WheelItem>()) {
      badges = wh->objGrade;
      frames = {wh->frame_KMD, wh->frame_IMT, wh->frame_288, wh->frame_SVH, wh->frame_NotComplete};
    } else {
      // Recorded without leaving the test, so the remaining templates are still checked.
      ADD_FAILURE() << "no card component";
      continue;
    }
    // One badge per grade is the least a card needs: with a highest grade of 5, four badges fail
    // and six pass.
    EXPECT_GE(static_cast<int>(badges.size()), g.highest);
    // A list can have the right length and still hold an unset reference, so the entries are
    // checked as well as the size.
    for (const auto& badge : badges) EXPECT_TRUE(badge);
    ExpectPicturesResolve(*card, frames);
  }

  int highestTool = 0;
  for (const auto& [code, row] : rss.toolDataInfo.dicToolDataList)
    highestTool = std::max(highestTool, row->toolGrade);
  // Ties the shipped tools to equip's star limit, so a tool of a higher grade fails here.
  EXPECT_LE(highestTool, equip::kMaxStarGrade);
  kx::Ref<kx::GameObject> tool = TemplateLoader::Load("UI/Equipment/ToolItem");
  ASSERT_TRUE(tool);
  const auto* card = tool->GetComponent<ToolItem>();
  ASSERT_NE(card, nullptr);
  // The two rows must be exactly kStarsPerRow long, unlike the badges above, where a longer list
  // is accepted.
  for (const auto* row : {&card->objYellowGrade, &card->objPurpleGrade}) {
    EXPECT_EQ(row->size(), static_cast<std::size_t>(equip::kStarsPerRow));
    for (const auto& star : *row) EXPECT_TRUE(star);
  }
  ExpectPicturesResolve(
      *tool,
      {card->tool_Knife, card->tool_Fuel, card->tool_Bomb, card->tool_Rocket, card->tool_Bullet,
       card->tool_Energy, card->tool_Engine, card->tool_Shield, card->tool_Trasmission,
       card->tool_Collector, card->tool_Gear, card->tool_Roller, card->tool_Hydraulic});
  kx::Ref<kx::GameObject> general = TemplateLoader::Load("UI/Equipment/GeneralItem");
  ASSERT_TRUE(general);
  EXPECT_NE(general->GetComponent<GeneralItem>(), nullptr);
  ExpectPicturesResolve(*general, {});
}

// Every component of `type` anywhere in a document (scene or template), in document order.
void CollectAll(const nlohmann::json& node, const std::string& type,
                std::vector<nlohmann::json>* out) {
  // A match is copied, so the results stay valid after the parsed document is gone. The search
  // then continues inside the match, which means that a component nested in another of the same
  // type is listed too.
  if (node.is_object() && node.value("type", "") == type) out->push_back(node);
  if (node.is_structured())
    for (const auto& value : node) CollectAll(value, type, out);
}

// Reads the files directly inside the scenes folder, without its subfolders. The order in which a
// directory lists its files is not fixed, so callers may count or collect the results but should
// not rely on which scene comes first.
std::vector<nlohmann::json> ComponentsOfScenes(const std::string& type) {
  std::vector<nlohmann::json> found;
  for (const auto& entry : std::filesystem::directory_iterator(kx::Resources::Root() / "scenes")) {
    std::ifstream in(entry.path());
    CollectAll(nlohmann::json::parse(in, nullptr, false), type, &found);
  }
  return found;
}

// The keys the game raises: the prologue's, the spawners' events, the stages' clear keys, the
// machine's breaks and the lobby tutorial's; each plays a script (the control settings' key
// opens a panel instead). The scripts' speakers have name rows, their characters portraits on
// the player's canvas, their backgrounds pictures; the list closes with "End".
TEST_F(Content, DialogueKeysSpeakersPortraitsAndBackgroundsExist) {
  ResourceManager& r = *rss_;
  // A set, because several scenes may raise the same key and it needs checking once.
  std::set<std::string> raised = {"Weapon_Break", "Wheel_Break",   "Lobby_Tuto1",
                                  "Lobby_Tuto2",  "Dungeon_Tuto1", "Dungeon_Tuto2"};
  for (int i = 1; i <= 5; ++i) raised.insert("Weapon_Tuto" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) raised.insert("Body_Tuto" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) raised.insert("Shop_Tuto" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) raised.insert("General_Tuto" + std::to_string(i));
  const auto prologues = ComponentsOfScenes("PrologUI");
  // Only one prologue may exist across the scenes, which is why reading element [0] is enough.
  ASSERT_EQ(prologues.size(), 1u);
  raised.insert(prologues[0].value("prologKey", ""));
  int events = 0, clears = 0;
  // An entry counts when it is flagged as having an event and its key is not the one that opens a
  // panel. `events` counts spawner entries and not different keys, so two spawners with the same
  // key would add 2 while `raised` grows by one.
  for (const auto& point : ComponentsOfScenes("SpawnPoint"))
    for (const auto& info : point.value("spawnerInfos", nlohmann::json::array()))
      if (info.value("hasEvent", false) && info.value("eventKey", "") != "ControllerTutorial") {
        raised.insert(info.value("eventKey", ""));
        ++events;
      }
  // The clear key is optional: a stage without one adds nothing to the set or to the count.
  for (const auto& core : ComponentsOfScenes("InGameCore"))
    if (!core.value("clearDialogueKey", "").empty()) {
      raised.insert(core.value("clearDialogueKey", ""));
      ++clears;
    }
  EXPECT_EQ(events, 3) << "one start key in each tutorial";
  EXPECT_GT(clears, 0);
  for (const std::string& key : raised) {
    const auto* steps = r.GetDialogueKeyData(key);
    // The checks build on each other: the pointer is tested before it is read, and the list is
    // tested for content before front() is called, which is undefined on an empty list.
    ASSERT_NE(steps, nullptr) << key;
    ASSERT_FALSE(steps->empty()) << key;
    EXPECT_TRUE(steps->front().dialogue.has_value()) << key;
  }
  const auto& rows = r.dialogueData.dialogueAsset.speech_Lists.speech_List;
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().key, "End");

  std::set<std::string> portraits;
  std::ifstream in(kx::Resources::Root() / "prefabs/Prefabs/UI/Dialogue/DialogueUI.json");
  std::vector<nlohmann::json> players;
  CollectAll(nlohmann::json::parse(in, nullptr, false), "DialogueUI", &players);
  ASSERT_EQ(players.size(), 1u);
  for (const auto& ref : players[0]["objCharacters"]) {
    const std::string path = ref.value("ref", "");
    // Cuts a reference down to the character's name: "Cast/Amber_x" becomes "Amber_x" here and
    // "Amber" on the next line. Without a '/' the search gives npos, and npos + 1 wraps round to
    // 0, so the whole path is kept; without a '_' the name runs to the end.
    const std::string name = path.substr(path.find('/') + 1);
    portraits.insert(name.substr(0, name.find('_')));
  }
  const auto& names = r.GetNameText();
  for (const auto& [key, steps] : r.dialogueData.dialogueAsset.assetData)
    for (const DialogueDataSet& step : steps) {
      // Other image steps are passed over, since just the backgrounds are looked up under
      // "BGImage/". The value "End" is exempt from the picture check.
      if (step.effectList && step.eActionType == EActionType::DisplayImage &&
          step.effectList->detailType == EDetailType::Background &&
          step.effectList->strValue != "End") {
        EXPECT_TRUE(Sprite::Load("BGImage/" + step.effectList->strValue).has_value())
            << key << " " << step.effectList->strValue;
      }
      // A step may carry an effect without any dialogue; the checks on speaker, portraits and
      // texts don't apply to it.
      if (!step.dialogue) continue;
      const Dialogue& line = *step.dialogue;
      const auto speaker = line.name;
      if (speaker != ECharacterName::None) {
        EXPECT_TRUE(names.count(std::string(CharacterNameText(speaker))))
            << key << " " << CharacterNameText(speaker);
      }
      for (ECharacterName who : line.appearCharacterName) {
        // The cast list counts only when appearCheck is set, and None marks a place in it that
        // nobody takes.
        if (!line.appearCheck || who == ECharacterName::None) continue;
        EXPECT_TRUE(portraits.count(std::string(CharacterNameText(who))))
            << key << " " << CharacterNameText(who);
      }
      // Spoken and narrated rows say something in every language; a cast row says nothing.
      for (const std::string& text : line.textList)
        EXPECT_EQ(text.empty(), line.dialougeType == EDialogueType::None) << key;
    }
}

// Every component of `type` in a template document (an object tree), with its JSON.
void CollectComponents(const nlohmann::json& object, const std::string& type,
                       std::vector<nlohmann::json>* out) {
  // Follows the object tree, unlike CollectAll: it looks into "components" and goes down through
  // "children". A matching node stored somewhere else, such as inside a component's own fields, is
  // not picked up.
  if (object.contains("components"))
    for (const auto& component : object["components"])
      if (component.value("type", "") == type) out->push_back(component);
  if (object.contains("children"))
    for (const auto& child : object["children"]) CollectComponents(child, type, out);
}

// The keys a template's components of `type` carry in `field`, or nothing when the template
// is missing (the template tests report that).
std::set<std::string> TemplateKeys(const std::string& templatePath, const std::string& type,
                                   const std::string& field, const std::string& under = "") {
  std::ifstream in(kx::Resources::Root() / "prefabs" / (templatePath + ".json"));
  std::set<std::string> keys;
  // An absent template gives an empty set and no failure here. The caller decides what that means:
  // the panel's keys are compared with a fixed set and fail, while a body without a template adds
  // no keys to check.
  if (!in) return keys;
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  // A file that isn't valid JSON parses to a discarded value, for which contains() is false, so it
  // leaves by this line too.
  if (!doc.contains("object")) return keys;
  std::vector<nlohmann::json> roots{doc["object"]};
  if (!under.empty()) {
    // Only the points below an object that carries `under` (the body's weapon index).
    roots.clear();
    // Visits the whole tree with a stack of its own. A match doesn't stop the descent, so an
    // object below another match becomes a root as well and its points are read twice; the set of
    // keys drops the repeats.
    std::vector<const nlohmann::json*> stack{&doc["object"]};
    while (!stack.empty()) {
      const nlohmann::json* node = stack.back();
      stack.pop_back();
      std::vector<nlohmann::json> own;
      // CollectComponents goes down into children, which would credit an object with a component
      // that belongs to a descendant. Wrapping just this node's component list in a new object
      // without children limits the search to the node itself.
      CollectComponents({{"components", node->value("components", nlohmann::json::array())}}, under,
                        &own);
      if (!own.empty()) roots.push_back(*node);
      if (node->contains("children"))
        for (const auto& child : (*node)["children"]) stack.push_back(&child);
    }
  }
  for (const auto& root : roots) {
    std::vector<nlohmann::json> found;
    CollectComponents(root, type, &found);
    // A component that lacks the field adds an empty key to the set, so it shows up in the
    // caller's comparison.
    for (const auto& component : found) keys.insert(component.value(field, ""));
  }
  return keys;
}

// The player's health panel has a slot panel and a gauge for every weapon point of every
// player body, so no mounted weapon goes without its gauge.
TEST_F(Content, TheHealthPanelCoversEverySlotKeyOfThePlayersBodies) {
  const std::string panel = "Prefabs/UI/HUD/PlayerHPState";
  const std::set<std::string> panels = TemplateKeys(panel, "WeaponHPLinker", "key");
  const std::set<std::string> gauges = TemplateKeys(panel, "WeaponGageLinker", "key");
  // The slot keys are written out and compared as whole sets, so the panel fails on a key too many
  // as well as on one too few. A new slot has to be added here, as a slot panel and as a gauge.
  const std::set<std::string> scheme = {"C", "B2", "B1L1", "F1L1", "B1R1", "F1R1"};
  EXPECT_EQ(panels, scheme);
  EXPECT_EQ(gauges, scheme);
  // A body may use fewer slots than the panel shows, so its keys only need to be contained. Asking
  // below "WeaponSystem" leaves out the wheel points, which are ConnectPoint components too.
  for (const BodyData& row : rss_->bodyDataInfo.bodyDataList)
    for (const std::string& key :
         TemplateKeys(row.objPrefab, "ConnectPoint", "connectKey", "WeaponSystem"))
      EXPECT_TRUE(panels.contains(key)) << row.objPrefab << " slot " << key;
}

// What a new player holds along the lobby tutorial's road, from the first clears alone (no
// kills, drops or quests): each chain's making, upgrade and equip must go through on it.
class RoadLedger {
 public:
  // Keeps a reference and no copy, so the manager has to outlive the ledger.
  explicit RoadLedger(const ResourceManager& r) : r_(r) {}

  /// A first clear of `key`: its experience, nuts and pieces, then the level-ups they bring.
  void FirstClear(const std::string& key) {
    const StageGetItemKeys& row = r_.GetStageItemsKeys(key);
    exp += row.exp;
    nuts += row.nutValue;
    for (const std::string& code : row.firstGetkey)
      if (!code.empty()) pieces[code] += kFirstGet;
    // One clear can bring several levels. With 250 experience in hand, and 100 and then 120
    // needed, two levels are gained and 30 is left over. The price is read from the row of the
    // level being reached; the nuts are read after `level` has gone up, so they come from that
    // same row. At 59 the loop ends and further experience stays unspent.
    while (level < 59 && exp >= r_.GetAccountLevelEXP(level + 1).levelExp) {
      exp -= r_.GetAccountLevelEXP(level + 1).levelExp;
      level += 1;
      nuts += r_.GetAccountLevelEXP(level).nutValue;
    }
  }
  /// Spends a cost row's nuts, stones and pieces of `code`; each must be in hand.
  void Pay(const std::string& what, const std::string& code, std::int64_t n, std::int64_t st,
           std::int64_t p) {
    // A shortage is reported and still deducted. The balance can then fall below zero and carry
    // over into later payments, so the first failure on the road is the one to look at.
    EXPECT_GE(nuts, n) << what << ": nuts";
    EXPECT_GE(kmd, st) << what << ": KMD stones";
    // operator[] starts a code that was not granted yet at 0, so a cost of no pieces still passes
    // for it.
    EXPECT_GE(pieces[code], p) << what << ": pieces of " << code;
    nuts -= n;
    kmd -= st;
    pieces[code] -= p;
  }

  static constexpr std::int64_t kFirstGet = 100;  // pieces of each first-clear item
  // Begins with the experience of the first lobby visit, which therefore counts towards the
  // level-ups of the very first clear.
  std::int64_t exp = MainLobby::kFirstVisitExp;
  std::int64_t nuts = 0;
  std::int64_t kmd = 20;  // the starter kit's stones
  int level = 1;
  std::map<std::string, std::int64_t> pieces;

 private:
  const ResourceManager& r_;
};

// The order of the calls is what is being tested. Each payment may draw just on the clears made
// before it, so moving a FirstClear up or a Pay down would make the road look cheaper than it is
// for the player.
TEST_F(Content, TheLobbyTutorialsRoadIsPaidByTheFirstClears) {
  const ResourceManager& r = *rss_;
  RoadLedger road(r);

  // After 1-1: a weapon made from the clear's pieces and raised once, mounted on "B2" of the
  // starter body (the starter pistol keeps "C").
  road.FirstClear("Chapter_1_1");
  const auto& first = r.GetStageItemsKeys("Chapter_1_1").firstGetkey;
  // Takes the first weapon code among the rewards instead of a fixed one, so the test follows the
  // table when the reward changes.
  const auto weapon = std::find_if(first.begin(), first.end(),
                                   [](const std::string& c) { return c.starts_with("WP_"); });
  ASSERT_NE(weapon, first.end()) << "1-1 gives weapon pieces";
  const int made = r.GetStartLevel(*weapon);
  // Making and raising have different bounds. With a weapon that starts at level 1, an account at
  // level 1 can make it but has to reach level 2 before raising it. The second check includes the
  // first; the two are kept apart for their messages.
  EXPECT_LE(made, road.level) << "making needs the account at the start level";
  EXPECT_LT(made, road.level) << "the upgrade needs the account above the weapon";
  // The row of the start level holds the price of making the weapon, and the row above it the
  // price of raising it once, so the two rounds pay for both steps.
  for (int level : {made, made + 1}) {
    const LevelWpExp* row = r.GetWeaponExpPreset(level);
    ASSERT_NE(row, nullptr) << level;
    road.Pay("weapon to level " + std::to_string(level), *weapon, row->nutValue, row->brandValue,
             row->weaponParts);
  }
  // The weapon has to fit on "B2" of the starter body and also of the body that is made after 1-5,
  // so changing bodies keeps a place for it.
  for (const char* body : {"BD_KMD_02_001", "BD_KMD_03_001"})
    EXPECT_TRUE(
        TemplateKeys(r.GetBodyData(body).objPrefab, "ConnectPoint", "connectKey", "WeaponSystem")
            .contains("B2"))
        << body;

  // After 1-5, with the progress check's 60 stones: "BD_KMD_03_001" made, the starter wheel
  // raised once.
  for (int s = 2; s <= 5; ++s) road.FirstClear("Chapter_1_" + std::to_string(s));
  // Added to what the weapon has left over from the starting 20 stones, so body and wheel together
  // can cost at most 80 less the weapon's price.
  road.kmd += 60;
  const int body = r.GetStartLevel("BD_KMD_03_001");
  EXPECT_LE(body, road.level);
  // A body that is not yet owned is paid from the row of its start level. The wheel is owned
  // already, so its upgrade is paid from the row above and needs an account above its present
  // level.
  const LevelExp* bodyRow = r.GetBodyExpPreset(body);
  ASSERT_NE(bodyRow, nullptr);
  road.Pay("the tutorial's body", "BD_KMD_03_001", bodyRow->nutValue, bodyRow->brandValue,
           bodyRow->parts);
  const int wheel = r.GetStartLevel("WH_KMD_001");
  EXPECT_LT(wheel, road.level);
  const LevelExp* wheelRow = r.GetWheelExpPreset(wheel + 1);
  ASSERT_NE(wheelRow, nullptr);
  road.Pay("the starter wheel's upgrade", "WH_KMD_001", wheelRow->nutValue, wheelRow->brandValue,
           wheelRow->parts);

  // After 1-10: the kit's first tool links to the first equipped weapon, the starter pistol;
  // the free tool draw has its pool, here and on the server.
  EXPECT_EQ(r.GetToolData("TO_WP_019").eToolType, r.GetWeaponData("WP_KMD_001").eToolType);
  // The draw entry links both sides: its gachaType finds the client's pool and its pool name finds
  // the server's table. Both must have items for the draw to be possible.
  const shop::GachaDraw* draw = shop::FindGachaDraw(4);
  ASSERT_NE(draw, nullptr);
  const GachaRateInfo::Pool* pool = r.gachaRateInfo.GetPool(draw->gachaType);
  EXPECT_TRUE(pool != nullptr && !pool->empty());
  const auto tables =
      nlohmann::json::parse(*kx::Resources::ReadText("server/probability_tables.json"));
  EXPECT_TRUE(std::any_of(tables["tables"].begin(), tables["tables"].end(), [&](const auto& t) {
    return t["probabilityName"] == draw->pool && !t["items"].empty();
  })) << draw->pool;

  // "Mark" from the kit's piece and the boss's 30, with the general page's 30000 nuts.
  const LevelGeneral& mark = r.GetLevelGeneral("Mark", 1);
  EXPECT_LE(mark.generalParts, 1 + 30);
  EXPECT_LE(mark.nutValue, 30000);
}

// A content folder with broken tables: loading reports each with its file and path, and goes on.
TEST(ContentErrors, BadTablesAreReportedAndLoadingGoesOn) {
  kx::Resources::SetRoot(KXM_TEST_DATA_DIR "/bad_tables");
  ResourceManager rss;
  // The load reports failure and yet reaches the full step count below: a broken table is noted
  // and the remaining steps still run.
  EXPECT_FALSE(rss.LoadAll());
  // Put back straight after the load and ahead of the checks, so later tests don't read the broken
  // folder whatever happens here. The tables and errors are in `rss` by now and need the root no
  // more.
  kx::Resources::SetRoot({});
  EXPECT_EQ(rss.LoadedSteps(), ResourceManager::kStepCount);
  EXPECT_TRUE(rss.treasureReady);
  const auto& errors = rss.LoadErrors();
  // Compares whole lines, so the file, the path and the wording of a message are all fixed here.
  // Rewording an error in the loader means changing the matching line below.
  const auto has = [&](const std::string& line) {
    return std::find(errors.begin(), errors.end(), line) != errors.end();
  };
  EXPECT_TRUE(has("tables/quest_info.json: $.dailyQuestData[1].key: duplicate key \"DQ_Same_1\""));
  EXPECT_TRUE(
      has("tables/level_body_info.json: $.bd_288_lvList: holds 1 rows, fewer than the 2 "
          "of $.bodyExpList"));
  EXPECT_TRUE(has("tables/body_info.json: missing or unreadable"));
  EXPECT_TRUE(has("tables/tip_text_info.json: not valid JSON at byte 18"));
  // A number beyond a double is a data error of its table, not the end of the load.
  EXPECT_TRUE(
      has("tables/star_reward_info.json: $.starRewardLists[0].reward1: number overflow "
          "parsing '1e999'"));
  // The rows before the bad one are in; the tables after a bad one load normally.
  EXPECT_NE(rss.GetQuestData("DQ_Same_1"), nullptr);
  EXPECT_NE(rss.GetShopItem("Challenge"), nullptr);
}

// The part templates every stat row names: they build, carry their row's code, and agree on
// their keys (weapon slots with the health panel, wheel points with every wheel unit).
class PartTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::Resources::SetRoot({});
    ASSERT_TRUE(rss.LoadAll());
  }
  /// The connect keys below the first `System` component's object of a template.
  template <class System>
  static std::set<std::string> KeysUnder(const kx::GameObject& root) {
    std::set<std::string> keys;
    const System* system = root.GetComponentInChildren<System>(true);
    // A template without the component gives an empty set, which the checks on "C" and on the
    // wheel points then turn into failures.
    if (system == nullptr) return keys;
    // Searches from the component found above, which is what separates weapon slots from wheel
    // points: both are ConnectPoint and differ by the system they sit under. The word `template`
    // is required because the type of `system` depends on the parameter; without it the compiler
    // reads '<' as a comparison.
    for (const ConnectPoint* p : system->template GetComponentsInChildren<ConnectPoint>(true))
      keys.insert(p->connectKey);
    return keys;
  }

  kx::test::Harness h;
  ResourceManager rss;
};

// Puts the player's and the enemy's tables through the same loop. `owner` decides the checks that
// differ: drone points belong to the player's bodies, and a NavAgent belongs to the wheels of the
// AI.
TEST_F(PartTemplates, EveryRowsTemplateBuildsAndCarriesItsCode) {
  // Holds references to the tables inside `rss`, so building the two entries copies no rows.
  struct Side {
    const BodyDataInfo& bodies;
    const WheelDataInfo& wheels;
    const WeaponDataInfo& weapons;
    EOwner owner;
  };
  const Side sides[] = {
      {rss.bodyDataInfo, rss.wheelDataInfo, rss.weaponDataInfo, EOwner::Player},
      {rss.enemyBodyDatgaInfo, rss.enemyWheelDataInfo, rss.enemyWeaponDataInfo, EOwner::AI}};
  for (const Side& side : sides) {
    // The counts are exact and the same for both sides: 24 bodies, 24 wheels and 48 weapons.
    // Adding a part to one side alone fails, and adding it to both means raising the number here.
    EXPECT_EQ(side.bodies.bodyDataList.size(), 24u);
    for (const BodyData& row : side.bodies.bodyDataList) {
      kx::Ref<kx::GameObject> t = TemplateLoader::Load(row.objPrefab);
      ASSERT_TRUE(t) << row.objPrefab;
      const MechaBody* body = t->GetComponent<MechaBody>();
      ASSERT_NE(body, nullptr) << row.objPrefab;
      // The template repeats the code of its row. One that was copied from another part and kept
      // the old code loads without trouble and is caught by this line.
      EXPECT_EQ(body->bodyData.itemCode, row.itemCode);
      EXPECT_EQ(body->eOwner, side.owner) << row.objPrefab;
      EXPECT_NE(t->GetComponent<kx::SpriteRenderer>(), nullptr) << row.objPrefab;
      // Comparing two booleans tests both directions: a player body must have drone points and an
      // AI body must have none.
      EXPECT_EQ(side.owner == EOwner::Player, !body->dronePoint.empty()) << row.objPrefab;
      for (const DronePoint& point : body->dronePoint)
        EXPECT_TRUE(point.objDronePoint) << row.objPrefab;
    }
    EXPECT_EQ(side.wheels.wheelDataList.size(), 24u);
    for (const WheelData& row : side.wheels.wheelDataList) {
      kx::Ref<kx::GameObject> t = TemplateLoader::Load(row.objPrefab);
      ASSERT_TRUE(t) << row.objPrefab;
      const Wheel* wheel = t->GetComponent<Wheel>();
      ASSERT_NE(wheel, nullptr) << row.objPrefab;
      EXPECT_EQ(wheel->wheelData.itemCode, row.itemCode);
      EXPECT_EQ(wheel->eOwner, side.owner) << row.objPrefab;
      EXPECT_NE(t->GetComponent<kx::Rigidbody2D>(), nullptr) << row.objPrefab;
      // Works both ways as well: an AI wheel without a NavAgent fails, and so does a player wheel
      // that has one.
      EXPECT_EQ(side.owner == EOwner::AI, t->GetComponent<kx::NavAgent>() != nullptr)
          << row.objPrefab;
      const auto bridges = t->GetComponentsInChildren<ColliderBridge>(true);
      EXPECT_FALSE(bridges.empty()) << row.objPrefab;
      for (const ColliderBridge* b : bridges) {
        EXPECT_NE(b->GetComponent<kx::FixedJoint2D>(), nullptr) << row.objPrefab;
        EXPECT_NE(b->GetComponent<kx::Rigidbody2D>(), nullptr) << row.objPrefab;
      }
      // One trail point is expected for each collider bridge, so a wheel with four bridges needs
      // four points.
      EXPECT_EQ(wheel->objTrailPoint.size(), bridges.size()) << row.objPrefab;
      EXPECT_TRUE(TemplateLoader::Load("Prefabs/Effect/Trail/" + wheel->trailEffectKey))
          << wheel->trailEffectKey;
      for (const kx::Animator* a : t->GetComponentsInChildren<kx::Animator>(true)) {
        const std::string doc =
            kx::Resources::ReadText("animators/" + a->controller + ".json").value_or("");
        // Searches the raw text of the controller document for the word in quotes, without parsing
        // it. A document that can't be read becomes an empty text and fails in the same way.
        EXPECT_NE(doc.find("\"Move\""), std::string::npos) << a->controller;
      }
    }
    EXPECT_EQ(side.weapons.weaponDataList.size(), 48u);
    for (const WeaponData& row : side.weapons.weaponDataList) {
      kx::Ref<kx::GameObject> t = TemplateLoader::Load(row.objPrefab);
      ASSERT_TRUE(t) << row.objPrefab;
      const Weapon* weapon = t->GetComponent<Weapon>();
      ASSERT_NE(weapon, nullptr) << row.objPrefab;
      EXPECT_EQ(weapon->weaponData.itemCode, row.itemCode);
      EXPECT_EQ(weapon->eOwner, side.owner) << row.objPrefab;
      EXPECT_TRUE(weapon->objMuzzlePoint) << row.objPrefab;
    }
  }
}

// What the weapon code relies on, per type: the aim on the weapon itself looking at the other
// side's parts, the beam and marker objects, and the tick component of blades and flames.
TEST_F(PartTemplates, WeaponTemplatesCarryTheAimAndWhatTheirTypeFiresWith) {
  // Sets one bit per layer, at the position of the layer's number: layers 8 and 10 would give 256
  // + 1024 = 1280. The masks are compared for equality below, so a template that looks at one
  // layer too many fails too.
  const auto mask = [](std::initializer_list<const char*> names) {
    std::uint32_t bits = 0;
    for (const char* n : names) bits |= 1u << kx::LayerMask::NameToLayer(n);
    return bits;
  };
  const std::uint32_t playerParts =
      mask({"PlayerBody", "PlayerWeapon", "Player", "PlayerWheel", "PlayerShield", "Drone"});
  const std::uint32_t enemyParts = mask({"EnemyBody", "EnemyWheel", "EnemyWeapon", "EnemyShield"});
  for (const WeaponDataInfo* side : {&rss.weaponDataInfo, &rss.enemyWeaponDataInfo}) {
    for (const WeaponData& row : side->weaponDataList) {
      SCOPED_TRACE(row.objPrefab);
      kx::Ref<kx::GameObject> t = TemplateLoader::Load(row.objPrefab);
      ASSERT_TRUE(t);
      const Weapon* weapon = t->GetComponent<Weapon>();
      ASSERT_NE(weapon, nullptr);
      // The side comes from the template's owner and not from the table being walked; that the two
      // agree is checked in EveryRowsTemplateBuildsAndCarriesItsCode.
      const bool enemy = weapon->eOwner == EOwner::AI;
      const FOV2D* fov = t->GetComponent<FOV2D>();
      ASSERT_NE(fov, nullptr);
      EXPECT_NE(t->GetComponent<RadarWithFOV2D>(), nullptr);
      const RotateWithFOV2D* rotator = t->GetComponent<RotateWithFOV2D>();
      ASSERT_NE(rotator, nullptr);
      EXPECT_TRUE(rotator->objRotateTarget);
      EXPECT_TRUE(rotator->objForwardBase);
      ASSERT_TRUE(weapon->objMuzzlePoint);
      EXPECT_TRUE(
          weapon->objMuzzlePoint->transform()->IsChildOf(rotator->objRotateTarget->transform()))
          << "the muzzle turns with the aim";
      // The masks cross over: an enemy weapon looks for the player's parts and a player weapon for
      // the enemy's.
      EXPECT_EQ(fov->targetMask.value, enemy ? playerParts : enemyParts);
      EXPECT_EQ(fov->obstacleMask.value, mask({"Obstacle"}));
      // The view has to reach at least as far as the weapon fires; otherwise a target within
      // firing range could lie outside the aim's sight.
      EXPECT_GE(fov->viewRadius, row.fireDistance);

      const bool shield = row.eWeaponType == EWeaponType::Shield;
      // The expected layer name is put together from side and kind: an enemy shield belongs on
      // "EnemyShield" and a player's sniper on "PlayerWeapon".
      EXPECT_EQ(kx::LayerMask::LayerToName(t->layer()),
                std::string(enemy ? "Enemy" : "Player") + (shield ? "Shield" : "Weapon"));
      const auto melees = t->GetComponentsInChildren<WeaponMelee>(true);
      // Blades and flame throwers need exactly one WeaponMelee in their tree, and the other types
      // must have none.
      const bool ticks =
          row.eWeaponType == EWeaponType::Melee || row.eWeaponType == EWeaponType::FlameThrower;
      EXPECT_EQ(melees.size(), ticks ? 1u : 0u);
      for (const WeaponMelee* m : melees) {
        const kx::Collider2D* col = m->GetComponent<kx::Collider2D>();
        ASSERT_NE(col, nullptr);
        EXPECT_TRUE(col->isTrigger);
        EXPECT_NE(m->GetComponent<kx::Rigidbody2D>(), nullptr) << "meets kinematic parts";
        EXPECT_EQ(kx::LayerMask::LayerToName(m->gameObject()->layer()),
                  enemy ? "EnemyMelee" : "PlayerMelee");
      }
      if (row.eWeaponType == EWeaponType::Melee) {
        ASSERT_FALSE(melees.empty());
        EXPECT_TRUE(melees[0]->objImpact);
      }
      // The flame thrower refers to the object that holds its WeaponMelee through objCollider, and
      // the reference must be set. The other types, blades included, must leave it unset.
      if (row.eWeaponType == EWeaponType::FlameThrower) {
        ASSERT_TRUE(weapon->objCollider);
        EXPECT_NE(weapon->objCollider->GetComponent<WeaponMelee>(), nullptr);
        EXPECT_FALSE(t->GetComponentsInChildren<kx::ParticleSystem>(true).empty());
      } else {
        EXPECT_FALSE(weapon->objCollider);
      }
      const bool laser = row.eWeaponType == EWeaponType::Laser;
      // From here on a part's presence is compared with the weapon type, so a laser without its
      // beam fails and so does another type that carries one.
      EXPECT_EQ(t->GetComponent<kx::LineRenderer>() != nullptr, laser);
      EXPECT_EQ(static_cast<bool>(weapon->objLazerImpact), laser);
      const bool sniper = row.eWeaponType == EWeaponType::Sniper;
      EXPECT_EQ(static_cast<bool>(weapon->sniperLine), sniper);
      EXPECT_EQ(static_cast<bool>(weapon->objSniperImpact), sniper);
      // An unset impact object was reported just above, so it is passed over here and not
      // dereferenced.
      if (sniper && weapon->objSniperImpact) {
        EXPECT_NE(weapon->objSniperImpact->GetComponent<kx::ParticleSystem>(), nullptr);
      }
    }
  }
}

// Keys are checked in opposite directions. The wheel points used by the player's wheels are
// gathered first, and each body of either side must have them all, so those wheels fit whichever
// body is chosen. A body's weapon slots, on the other hand, must all be known to the panel, which
// may show more than one body uses.
TEST_F(PartTemplates, BodiesCarryEveryWheelKeyAndOnlySlotsThePanelShows) {
  kx::Ref<kx::GameObject> panel = TemplateLoader::Load("Prefabs/UI/HUD/PlayerHPState");
  ASSERT_TRUE(panel);
  std::set<std::string> panelKeys;
  for (const WeaponHPLinker* l : panel->GetComponentsInChildren<WeaponHPLinker>(true))
    panelKeys.insert(l->key);
  std::set<std::string> wheelKeys;
  for (const WheelData& row : rss.wheelDataInfo.wheelDataList) {
    kx::Ref<kx::GameObject> t = TemplateLoader::Load(row.objPrefab);
    ASSERT_TRUE(t) << row.objPrefab;
    for (const ConnectPoint* p : t->GetComponentsInChildren<ConnectPoint>(true))
      wheelKeys.insert(p->connectKey);
  }
  // With no wheel keys gathered, the loop over wheel points would pass without testing a body.
  EXPECT_FALSE(wheelKeys.empty());
  for (const BodyDataInfo* bodies : {&rss.bodyDataInfo, &rss.enemyBodyDatgaInfo}) {
    for (const BodyData& row : bodies->bodyDataList) {
      kx::Ref<kx::GameObject> t = TemplateLoader::Load(row.objPrefab);
      ASSERT_TRUE(t) << row.objPrefab;
      const std::set<std::string> slots = KeysUnder<WeaponSystem>(*t);
      EXPECT_TRUE(slots.contains("C")) << row.objPrefab << ": the starter kit mounts on \"C\"";
      for (const std::string& key : slots)
        EXPECT_TRUE(panelKeys.contains(key)) << row.objPrefab << " slot " << key;
      const std::set<std::string> points = KeysUnder<WheelSystem>(*t);
      for (const std::string& key : wheelKeys)
        EXPECT_TRUE(points.contains(key)) << row.objPrefab << " lacks wheel point " << key;
    }
  }
}

// The first object named by the "/"-separated `path` among `objects` (and their children).
const nlohmann::json* SceneObject(const nlohmann::json& objects, const std::string& path) {
  // Handles one step of the path per call: "Lobby/Pages/WeaponsPage" looks for "Lobby" and passes
  // "Pages/WeaponsPage" on to its children. On the last step there is no '/', `cut` is npos and
  // `head` is the whole text. When an object has the right name but no match below it, the loop
  // tries the next one of the same name. The result points into `objects`, which must stay alive
  // while it is used.
  const std::size_t cut = path.find('/');
  const std::string head = path.substr(0, cut);
  for (const auto& object : objects) {
    if (object.value("name", "") != head) continue;
    if (cut == std::string::npos) return &object;
    if (object.contains("children"))
      if (const nlohmann::json* found = SceneObject(object["children"], path.substr(cut + 1)))
        return found;
  }
  return nullptr;
}

// Whether a scene object carries a component of `type`: its own, or its template's root's.
template <class T>
bool Carries(const nlohmann::json& object, const std::string& type) {
  if (object.contains("components"))
    for (const auto& component : object["components"])
      if (component.value("type", "") == type) return true;
  // A component written in the scene is found by its type name, but one that comes from the
  // template is found by building the template and asking for T. `type` and T must therefore name
  // the same component, or the two ways would disagree.
  if (!object.contains("prefab")) return false;
  const kx::Ref<kx::GameObject> root = TemplateLoader::Load(object["prefab"].get<std::string>());
  return root && root->GetComponent<T>() != nullptr;
}

// The slot keys (the name part after the first "_") of the objects carrying a T (`type`) below
// an object that carries a Group (`group`).
template <class T, class Group>
std::set<std::string> PickerKeys(const nlohmann::json& object, const std::string& type,
                                 const std::string& group, bool inGroup = false) {
  std::set<std::string> keys;
  // `inGroup` speaks of the objects above this one, while `below` also counts the object itself
  // and is handed to its children. An object that carries both the group and a T thus adds no key
  // of its own unless another group lies above it.
  const bool below = inGroup || Carries<Group>(object, group);
  if (inGroup && Carries<T>(object, type)) {
    // Takes the second part of the name: "Slot_B2" and "Slot_B2_Left" both give "B2". A name
    // without '_' has no second part and adds nothing.
    const std::vector<std::string> parts = Split(object.value("name", ""));
    if (parts.size() > 1) keys.insert(parts[1]);
  }
  if (object.contains("children"))
    for (const auto& child : object["children"]) {
      const std::set<std::string> more = PickerKeys<T, Group>(child, type, group, below);
      keys.insert(more.begin(), more.end());
    }
  return keys;
}

// The machine preview: every body's preview model carries the preview component with the
// body's slot and wheel keys, every wheel and weapon has its preview model at the lobby's
// folders, and every slot key of the bodies has a slot button and an equip-overlay button on
// the weapons page.
TEST_F(PartTemplates, EveryBodySlotKeyHasASlotButtonAndAnOverlayButton) {
  std::ifstream in(kx::Resources::Root() / "scenes" / "Lobby.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(scene.contains("objects"));
  std::vector<nlohmann::json> controllers;
  CollectAll(scene, "LobbyUI", &controllers);
  // The preview folders are read from the one LobbyUI component, so the test follows the scene
  // when a folder changes. A second LobbyUI would leave it open which paths apply.
  ASSERT_EQ(controllers.size(), 1u);
  const nlohmann::json& lobby = controllers[0];

  std::set<std::string> slotKeys;
  for (const BodyData& row : rss.bodyDataInfo.bodyDataList) {
    const kx::Ref<kx::GameObject> battle = TemplateLoader::Load(row.objPrefab);
    // The preview's path is the folder from the scene followed directly by the item code, so the
    // folder text has to bring its own closing '/'.
    const kx::Ref<kx::GameObject> preview =
        TemplateLoader::Load(lobby.value("bodyPath", "") + row.itemCode);
    ASSERT_TRUE(battle && preview) << row.itemCode;
    EXPECT_NE(preview->GetComponent<MechaBodyImage>(), nullptr) << row.itemCode;
    const std::set<std::string> slots = KeysUnder<WeaponSystem>(*battle);
    // The keys must be the same on both models. A slot that exists on just one of them could be
    // shown but not used in battle, or the reverse.
    EXPECT_EQ(KeysUnder<WeaponSystem>(*preview), slots) << row.itemCode;
    EXPECT_EQ(KeysUnder<WheelSystem>(*preview), KeysUnder<WheelSystem>(*battle)) << row.itemCode;
    slotKeys.insert(slots.begin(), slots.end());
  }
  for (const WheelData& row : rss.wheelDataInfo.wheelDataList) {
    const kx::Ref<kx::GameObject> wheel =
        TemplateLoader::Load(lobby.value("wheelPath", "") + row.itemCode);
    ASSERT_TRUE(wheel) << row.itemCode;
    const WheelImage* image = wheel->GetComponent<WheelImage>();
    ASSERT_NE(image, nullptr) << row.itemCode;
    EXPECT_FALSE(wheel->GetComponentsInChildren<ConnectPoint>(true).empty()) << row.itemCode;
  }
  for (const WeaponData& row : rss.weaponDataInfo.weaponDataList)
    EXPECT_TRUE(TemplateLoader::Load(lobby.value("weaponPath", "") + row.itemCode)) << row.itemCode;

  const nlohmann::json* page = SceneObject(scene["objects"], "Lobby/Pages/WeaponsPage");
  ASSERT_NE(page, nullptr);
  // Two separate searches over the same page, one for the slot buttons and one for the overlay. A
  // button whose key no body uses is accepted, as the check runs from the bodies' keys to the
  // buttons.
  const std::set<std::string> buttons = PickerKeys<ButtonSelecter, ButtonSelecterGroup>(
      *page, "ButtonSelecter", "ButtonSelecterGroup");
  const std::set<std::string> overlay =
      PickerKeys<EquipSelecter, EquipSelecterGroup>(*page, "EquipSelecter", "EquipSelecterGroup");
  EXPECT_FALSE(slotKeys.empty());
  for (const std::string& key : slotKeys) {
    EXPECT_TRUE(buttons.contains(key)) << "no slot button for " << key;
    EXPECT_TRUE(overlay.contains(key)) << "no equip-overlay button for " << key;
  }
}

TEST_F(PartTemplates, ThePartMaterialsExposeWhatTheRendererReads) {
  // Material properties are found by name, so a renamed one would go unnoticed until something
  // reads it.
  EXPECT_TRUE(kx::Material::Load("Flash").HasProperty("_FlashAmount"));
  const kx::Material hidden = kx::Material::Load("Invisible");
  // Asserted because the value is read next. It must lie strictly between 0 and 1, so a fully
  // transparent material fails and a fully opaque one does too.
  ASSERT_TRUE(hidden.HasProperty("_Alpha"));
  EXPECT_GT(hidden.GetFloat("_Alpha"), 0.0f);
  EXPECT_LT(hidden.GetFloat("_Alpha"), 1.0f);
}

}  // namespace
