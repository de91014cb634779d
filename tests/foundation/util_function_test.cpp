// The number rules: damage, combat power, level and tool scaling, item ids.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "engine/core/debug.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "table_test_util.h"

namespace {

// One row of the damage table. The rows are filled by position, so the order of these fields is
// part of every row: swapping defence and penetration here would still compile and silently change
// the meaning of each case.
struct DamageCase {
  float damage, defence, penetration;
  int attacker, defender, expected;
};

// The level rows fit a steady gain for the stronger side. With penetration 50 against defence 100,
// half of 100 damage gets through; an attacker 4 levels up expects 50 * 2.6 = 130, while one 2
// levels down expects 50 * 0.7 = 35. Penetration above defence adds nothing (60 against 50 still
// gives 100), and a tiny positive hit of 0.5 counts as 1, whereas zero or negative damage gives 0.
TEST(CalcDamage, RuleTable) {
  const DamageCase cases[] = {
      {0, 10, 10, 1, 1, 0},
      {-5, 10, 10, 1, 1, 0},
      {0.5f, 100, 1, 1, 1, 1},
      {100, 0, 0, 1, 1, 1},
      {100, 50, 60, 5, 5, 100},
      {100, 100, 100, 1, 1, 100},
      {100, 100, 50, 1, 3, 35},
      {80, 40, 40, 2, 7, 40},
      {100, 100, 50, 5, 1, 130},
      {100, 100, 100, 10, 1, 460},
      {100, 20, 10, 4, 4, 50},
      {1000, 300, 150, 12, 10, 899},
      {1e30f, 0, 1, 60, 1, std::numeric_limits<int>::max()},  // saturates instead of overflowing
      {std::numeric_limits<float>::quiet_NaN(), 10, 20, 1, 1, 0},  // not a positive hit
      {100, std::numeric_limits<float>::quiet_NaN(), 20, 1, 1, 1},
  };
  // The inputs are streamed into the failure message because the rows have no names; without them
  // a failure would not tell which case broke.
  for (const DamageCase& c : cases)
    EXPECT_EQ(UtilFunction::CalcDamage(c.damage, c.defence, c.penetration, c.attacker, c.defender),
              c.expected)
        << c.damage << " " << c.defence << " " << c.penetration << " " << c.attacker << " "
        << c.defender;
}

// One weapon is changed step by step, so each expectation depends on the assignments before it.
// Health 100 alone is worth 10, which leaves 60 of the first 70 to the firepower term.
TEST(CombatPower, WeaponBodyAndWheel) {
  WeaponData weapon;
  weapon.healthPoint = 100;
  weapon.attackDamage = 10;
  weapon.defensePenetration = 5;
  weapon.fireInterval = 0.5f;
  weapon.fireDistance = 55;
  EXPECT_EQ(UtilFunction::GetWeaponCP(weapon, 1), 70);
  // A zero interval makes the whole result 0, health share included, unlike a weapon without
  // attack, which keeps its 10.
  weapon.fireInterval = 0;
  EXPECT_EQ(UtilFunction::GetWeaponCP(weapon, 1), 0);
  // No attack: 0/0 in the firepower term would be NaN; the weapon counts its health only.
  weapon.fireInterval = 0.5f;
  weapon.attackDamage = 0;
  EXPECT_EQ(UtilFunction::GetWeaponCP(weapon, 1), 10);
  weapon.defensePenetration = 0;
  EXPECT_EQ(UtilFunction::GetWeaponCP(weapon, 1), 10);

  BodyData body;
  body.RotationSpeed = 100;
  body.movingSpeed = 100;
  body.healthPoint = 1000;
  body.defensivePower = 50;
  EXPECT_EQ(UtilFunction::GetBodyCP(body, 1), 15000);

  WheelData wheel;
  wheel.RotationSpeed = 360;
  wheel.movingSpeed = 100;
  wheel.healthPoint = 500;
  wheel.defensivePower = 350;
  EXPECT_EQ(UtilFunction::GetWheelCP(wheel, 1), 1000);
  // The health is far beyond the int range, so the expected value is the largest int rather than a
  // wrapped or undefined conversion.
  wheel.healthPoint = 1e30f;
  EXPECT_EQ(UtilFunction::GetWheelCP(wheel, 1), std::numeric_limits<int>::max());
}

TEST(ClassTexts, WeaponAndWheelClasses) {
  // The types are raw numbers so that values outside the named kinds, 10 and -1, can be cast in as
  // well; they must give an empty text. The classes are not one unbroken run: 9 is Melee again,
  // after Laser at 8.
  const std::pair<int, const char*> weapons[] = {
      {0, "Bullet"}, {2, "Bullet"}, {3, "Missile"}, {5, "Missile"}, {6, "Melee"},
      {7, "Melee"},  {8, "Laser"},  {9, "Melee"},   {10, ""},       {-1, ""}};
  for (const auto& [type, text] : weapons) {
    WeaponData w;
    w.eWeaponType = static_cast<EWeaponType>(type);
    EXPECT_EQ(UtilFunction::GetWeaponTypeString(w), text) << type;
  }
  const std::pair<int, const char*> wheels[] = {{0, "Tire"}, {1, "Tire"}, {2, "Rail"}, {3, "Rail"},
                                                {4, "Leg"},  {5, "Leg"},  {6, ""}};
  for (const auto& [type, text] : wheels) {
    WheelData w;
    w.eWheelType = static_cast<EWheelType>(type);
    EXPECT_EQ(UtilFunction::GetRailTypeString(w), text) << type;
  }
  // The brand is the piece between the first two underscores in upper case; a code without
  // underscores has none and gives an empty text.
  EXPECT_EQ(UtilFunction::GetBodyBrandString("BD_svh_04_001"), "SVH");
  EXPECT_EQ(UtilFunction::GetBodyBrandString("Nino"), "");
}

// A registry holding a weapon level table (Bullet factors 2 at level 3), the level-1 rows of the
// other tables and three tools.
class ScalingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes one factor into all the stats of a level row, so a test can expect the same ratio for
    // whichever levelled stat it reads.
    const auto wpRow = [](int level, float f) {
      const std::string v = std::to_string(f);
      return "{\"level\":" + std::to_string(level) + ",\"healthPoint\":" + v +
             ",\"defensivePower\":" + v + ",\"attackDamage\":" + v +
             ",\"defensePenetration\":" + v + ",\"rotationAngle\":" + v +
             ",\"rotationSpeed\":" + v + ",\"fireInterval\":" + v + ",\"fireDistance\":" + v +
             ",\"projectileSpeed\":" + v + ",\"explosionRange\":" + v + "}";
    };
    // The four weapon classes share this list, so level 3 doubles a stat for each of them. The
    // factors 1, 1.5 and 2 are exact in binary, which lets the tests compare floats with
    // EXPECT_EQ.
    const std::string bullet = "[" + wpRow(1, 1) + "," + wpRow(2, 1.5f) + "," + wpRow(3, 2) + "]";
    LoadFromText(rss.levelWeaponInfo,
                 R"({"weaponExpList":[
                   {"level":1,"weaponParts":1,"nutValue":1,"brandValue":1,"sellPrice":1},
                   {"level":2,"weaponParts":1,"nutValue":1,"brandValue":1,"sellPrice":1},
                   {"level":3,"weaponParts":1,"nutValue":1,"brandValue":1,"sellPrice":1}],
                   "wp_Melee_lvList":)" +
                     bullet + ",\"wp_Missile_lvList\":" + bullet +
                     ",\"wp_Bullet_lvList\":" + bullet + ",\"wp_Laser_lvList\":" + bullet + "}");
    // Only the defence and attack factors vary. The fixed ones cover the kinds of factor the
    // scaling must tell apart: positive (moveSpeed 1.5, getMoney 2), zero, and negative
    // (rotationSpeed -1).
    const auto tool = [](const std::string& code, float def, float atk) {
      return R"({"itemCode":")" + code + R"(","eToolType":1,"toolGrade":1,"healthPoint":0,
        "defensivePower":)" +
             std::to_string(def) + R"(,"attackDamage":)" + std::to_string(atk) +
             R"(,"defensePenetration":0,"moveSpeed":1.5,"rotationSpeed":-1,"projectileSpeed":0,
        "fireInterval":0,"explosionRange":0,"getMoney":2,"getExp":0})";
    };
    LoadFromText(rss.toolDataInfo, "{\"toolDataList\":[" + tool("TO_WP_001", 1.5f, 0) + "," +
                                       tool("TO_BD_001", 1.5f, 0) + "," + tool("TO_BD_002", 2, 0) +
                                       "]}");
  }

  // Stands in for the player's inventory: it turns a tool id into its item code, and an empty
  // string means that no owned tool has that id.
  UtilFunction::ToolCodeLookup owned = [](std::int64_t id) -> std::string {
    if (id == 11) return "TO_WP_001";
    if (id == 21) return "TO_BD_001";
    if (id == 22) return "TO_BD_002";
    return "";
  };
  // Each test gets a new fixture object, so the tables loaded in SetUp are not shared between
  // tests.
  ResourceManager rss;
};

TEST_F(ScalingTest, LevelScalingMakesANewRowAndLeavesTheTableRow) {
  WeaponData row;
  row.eWeaponType = EWeaponType::Sniper;
  row.eToolType = EToolType::Bullet;
  row.attackDamage = 10;
  row.fireDistance = 30;
  row.bodyDamage = 50;
  const WeaponData levelled =
      UtilFunction::GetWeaponDataWithLevel(rss, row, 3, UtilFunction::GetWeaponTypeString(row));
  EXPECT_EQ(levelled.attackDamage, 20.0f);
  EXPECT_EQ(levelled.fireDistance, 60.0f);
  EXPECT_EQ(levelled.bodyDamage, 50.0f);           // not a levelled stat
  EXPECT_EQ(levelled.eToolType, EToolType::None);  // copies leave the tool kind at default
  EXPECT_EQ(row.attackDamage, 10.0f);              // the table row is unchanged
  // An unknown class text and an unknown level end differently: the text gives a row with zero
  // stats, the level throws.
  EXPECT_EQ(UtilFunction::GetWeaponDataWithLevel(rss, row, 3, "Gun").attackDamage, 0.0f);
  EXPECT_THROW(UtilFunction::GetWeaponDataWithLevel(rss, row, 9, "Bullet"), KeyNotFound);
}

TEST_F(ScalingTest, ToolScalingMultipliesPositiveFactorsOnly) {
  WeaponData weapon;
  weapon.defensivePower = 20;
  weapon.attackDamage = 10;
  weapon.rotationSpeed = 90;
  weapon.fireDistance = 40;
  const WeaponData scaled = UtilFunction::GetWeaponDataWithTool(rss, weapon, 11, owned);
  EXPECT_EQ(scaled.defensivePower, 30.0f);
  EXPECT_EQ(scaled.attackDamage, 10.0f);   // factor 0 leaves it
  EXPECT_EQ(scaled.rotationSpeed, 90.0f);  // factor below 0 leaves it
  EXPECT_EQ(weapon.defensivePower, 20.0f);
  EXPECT_EQ(UtilFunction::GetWeaponDataWithTool(rss, weapon, 0, owned).defensivePower, 20.0f);

  WheelData wheel;
  wheel.defensivePower = 20;
  wheel.movingSpeed = 10;
  const WheelData w = UtilFunction::GetWheelDataWithTool(rss, wheel, 11, owned);
  EXPECT_EQ(w.defensivePower, 30.0f);
  EXPECT_EQ(w.movingSpeed, 15.0f);

  // Body tools multiply one after another; an id no owned tool has applies nothing.
  BodyData body;
  body.defensivePower = 20;
  body.getMoney = 1;
  // Empties the recent lines first, so the message checked below can only come from the call that
  // follows.
  kx::Debug::ClearRecent();
  // Ids 21 and 22 apply 1.5 and then 2, so defence goes 20 to 30 to 60 and money 1 to 2 to 4.
  // Neither 0 nor 99 changes a stat.
  const BodyData b = UtilFunction::GetBodyDataWithTool(rss, body, {21, 0, 22, 99}, owned);
  EXPECT_EQ(b.defensivePower, 60.0f);
  EXPECT_EQ(b.getMoney, 4.0f);
  EXPECT_TRUE(kx::Debug::HasLine("linked tool 99 has no tool row; not applied"));
}

TEST(GetID, StaysInTheWindowAndRedrawsOnEveryKindOfOwnedId) {
  const std::int64_t base = UtilFunction::EncodeUtcTicks(638'000'000'000'000'000);
  // The top two bits hold 01 and the sign bit stays clear, so ids built on this base are positive
  // and compare in time order.
  EXPECT_EQ(base >> 62, 1);
  std::int64_t clock = base;
  std::vector<int> draws = {5, 5, 7};
  std::size_t next = 0;
  const std::set<std::int64_t> ownedIds = {base + 5};  // say, a tool's id
  // The first two draws both land on the owned base + 5 and are refused; the third gives base + 7.
  // The draw count of 3 shows that each refusal led to a new draw.
  const std::int64_t id =
      UtilFunction::GetID([&] { return clock; },
                          [&](int a, int b) {
                            EXPECT_EQ(a, 0);
                            EXPECT_EQ(b, 100000);
                            return draws[next++];
                          },
                          [&](std::int64_t candidate) { return ownedIds.count(candidate) > 0; });
  EXPECT_EQ(id, base + 7);
  EXPECT_EQ(next, 3u);

  // With a uniform source every id lies in [time, time + 100000).
  std::mt19937 engine(7);
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t drawn = UtilFunction::GetID(
        [&] { return base; },
        [&](int a, int b) { return std::uniform_int_distribution<int>(a, b - 1)(engine); },
        [](std::int64_t) { return false; });
    ASSERT_GE(drawn, base);
    ASSERT_LT(drawn, base + 100000);
  }

  // A stopped clock and an unlucky source still end, with a free id.
  const std::int64_t stuck =
      UtilFunction::GetID([&] { return base; }, [](int, int) { return 0; },
                          [&](std::int64_t candidate) { return candidate < base + 3; });
  // Every attempt from this clock and source gives base, which is taken, as are base + 1 and base
  // + 2. The first free id, base + 3, can only be reached by stepping past the drawn value.
  EXPECT_EQ(stuck, base + 3);
}

TEST(LayoutHelpers, CellSizeAndDivide) {
  EXPECT_FLOAT_EQ(UtilFunction::GetCellSize(1000, 10, 10, 20, 4, 20), 225.0f);
  // A zero divisor gives 0 instead of infinity, so a layout never receives a non-finite size from
  // it.
  EXPECT_EQ(UtilFunction::GetDivideValue(5, 0), 0.0f);
  EXPECT_EQ(UtilFunction::GetDivideValue(0, 5), 0.0f);
  EXPECT_FLOAT_EQ(UtilFunction::GetDivideValue(1, 4), 0.25f);
}

}  // namespace
