// The rules the equipment pages share: cost lines, grade stars and badges, the brand table, item
// code kinds and the level rules, on the shipped tables.

#include "equipment/equip_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/resources.h"
#include "foundation/records/inven_item.h"
#include "foundation/records/user_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "tests/support/harness.h"

namespace {

using equip::EItemKind;

// The amount held turns red when it falls below the cost and also when it is 0, even against a
// cost of 0. Both numbers are grouped in threes, and the cost side stays empty for 0.
TEST(CostLines, NutsAndStonesGroupDigitsAndMarkShortages) {
  struct Case {
    std::int64_t held, cost;
    const char* line;
  };
  const Case cases[] = {
      {0, 1500, "<color=red>0</color> / 1,500"},  // a held 0 is written out, not left empty
      {0, 0, "<color=red>0</color> / "},
      {1200, 2000, "<color=red>1,200</color> / 2,000"},
      {1999, 2000, "<color=red>1,999</color> / 2,000"},
      {2000, 2000, "2,000 / 2,000"},  // equal is enough
      {2000, 0, "2,000 / "},          // a cost of 0 prints empty
      {1234567, 1000, "1,234,567 / 1,000"},
      {999, 1, "999 / 1"},
  };
  // All rows share one expectation, so the held and cost values are streamed to tell which row
  // failed.
  for (const Case& c : cases)
    EXPECT_EQ(equip::CostLine(c.held, c.cost), c.line) << c.held << " / " << c.cost;
}

// Unlike CostLine, a cost of 0 is written out here, and red depends only on held being below cost,
// so 0 of 0 stays plain.
TEST(CostLines, PiecesArePlainDecimals) {
  struct Case {
    std::int64_t held, cost;
    const char* line;
  };
  const Case cases[] = {
      {12, 20, "<color=red>12</color> / 20"},
      {20, 20, "20 / 20"},
      {0, 5, "<color=red>0</color> / 5"},
      {0, 0, "0 / 0"},
      {1500, 2000, "<color=red>1500</color> / 2000"},  // no grouping for pieces
      {25, 3, "25 / 3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(equip::PieceLine(c.held, c.cost), c.line) << c.held << " / " << c.cost;
}

// Purple stars replace yellow ones from the left. Grade 8 gives {3, 3, 5}: three purple stars, and
// yellow ones from index 3 up to but not including 5. Grades below 1 give no stars, and those
// above 10 count as 10.
TEST(GradeStars, FiveYellowThenPurpleFromTheLeft) {
  struct Case {
    int grade;
    equip::GradeStars stars;
  };
  const Case cases[] = {
      {-3, {0, 0, 0}},
      {0, {0, 0, 0}},
      {1, {0, 0, 1}},
      {3, {0, 0, 3}},
      {5, {0, 0, 5}},
      {6, {1, 1, 5}},
      {8, {3, 3, 5}},
      {10, {5, 5, 5}},
      {11, {5, 5, 5}},  // beyond the stars there
                        // are: as the highest
      {40, {5, 5, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(equip::StarsOf(c.grade), c.stars) << "grade " << c.grade;
}

// Rows of stars or badges are turned into strings such as "**...", so one comparison checks the
// whole row, including the objects that must be off.
class StarObjects : public ::testing::Test {
 protected:
  static std::vector<kx::Ref<kx::GameObject>> Row(const std::string& name, int count) {
    std::vector<kx::Ref<kx::GameObject>> row;
    for (int i = 0; i < count; ++i) row.emplace_back(kx::GameObject::Create(name));
    return row;
  }
  // Each entry is dereferenced, so a row passed here must have no unassigned entry.
  static std::string Shown(const std::vector<kx::Ref<kx::GameObject>>& row) {
    std::string out;
    for (const auto& star : row) out += star->activeSelf() ? '*' : '.';
    return out;
  }

  // As a fixture member, this outlives the rows, which are locals of the test bodies.
  kx::test::Harness harness;
};

// Showing a grade has to switch objects off as well as on. Going from 10 to 3 must put out five
// purple stars and light yellow 0 to 2; going on to 6 must then put out yellow 0 and light yellow
// 3 and 4.
TEST_F(StarObjects, EachShowHidesWhatTheLastOneShowed) {
  const auto yellow = Row("Yellow", 5);
  const auto purple = Row("Purple", 5);
  struct Case {
    int grade;
    const char* yellow;
    const char* purple;
  };
  // In one sequence, so that every case starts from the stars the one before left shown.
  const Case cases[] = {
      {10, ".....", "*****"}, {3, "***..", "....."}, {6, ".****", "*...."},
      {0, ".....", "....."},  {5, "*****", "....."}, {14, ".....", "*****"},
  };
  for (const Case& c : cases) {
    equip::ShowGradeStars(yellow, purple, c.grade);
    EXPECT_EQ(Shown(yellow), c.yellow) << "grade " << c.grade;
    EXPECT_EQ(Shown(purple), c.purple) << "grade " << c.grade;
  }
}

// The star range is cut to the row's own length. Grade 9 leaves yellow only at index 4, which a
// row of three lacks, so that row goes dark, while four purple stars are wanted and the two
// present light up.
TEST_F(StarObjects, RowsShorterThanFiveShowTheStarsTheyHave) {
  const auto yellow = Row("Yellow", 3);
  auto purple = Row("Purple", 2);
  purple.emplace_back();  // an unassigned entry is skipped
  equip::ShowGradeStars(yellow, purple, 5);
  EXPECT_EQ(Shown(yellow), "***");
  equip::ShowGradeStars(yellow, purple, 9);
  EXPECT_EQ(Shown(yellow), "...");
  // The purple stars are checked one by one because Shown would dereference the unassigned third
  // entry.
  EXPECT_TRUE(purple[0]->activeSelf());
  EXPECT_TRUE(purple[1]->activeSelf());
}

// Grades count from 1 and badges from 0, so grade 3 lights index 2. A grade below 1 has no index,
// and showing it hides the badge left by the case before.
TEST_F(StarObjects, BadgesShowOneAndClampToTheLast) {
  struct Case {
    int grade;
    std::optional<std::size_t> index;
    const char* shown;
  };
  const auto badges = Row("Badge", 5);
  const Case cases[] = {
      {1, 0, "*...."},
      {5, 4, "....*"},
      {7, 4, "....*"},  // beyond the badges: the highest there is, not none
      {0, std::nullopt, "....."},
      {-1, std::nullopt, "....."},
      {3, 2, "..*.."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equip::BadgeIndex(c.grade, badges.size()), c.index) << "grade " << c.grade;
    equip::ShowGradeBadge(badges, c.grade);
    EXPECT_EQ(Shown(badges), c.shown) << "grade " << c.grade;
  }
  // With no badges there is no last one to clamp to, so the result is empty and not an index.
  EXPECT_EQ(equip::BadgeIndex(3, 0), std::nullopt);
}

TEST(Brands, TheFourByTheirTextAsWritten) {
  struct Case {
    const char* brand;
    // Pointers to members let one table row name the UserData counter and the LobbyUI string of a
    // brand, and let the test compare and use them without a branch per brand.
    std::int64_t UserData::*stones;
    const char* icon;
    std::string LobbyUI::*emblem;
  };
  const Case cases[] = {
      {"KMD", &UserData::brandValue_KMD, "RewardItem\\IT_GreenStone_001", &LobbyUI::imgKMD},
      {"IMT", &UserData::brandValue_IMT, "RewardItem\\IT_RedStone_001", &LobbyUI::imgIMT},
      {"288", &UserData::brandValue_288, "RewardItem\\IT_YellowStone_001", &LobbyUI::img288},
      {"SVH", &UserData::brandValue_SVH, "RewardItem\\IT_PurpleStone_001", &LobbyUI::imgSVH},
  };
  // The loop below finds only missing or wrong brands; this size check also catches an extra one.
  ASSERT_EQ(equip::Brands().size(), std::size(cases));
  UserData user;
  // Raised before each use, so each brand's counter gets its own number (101 for the first, 102
  // for the next) and reading another brand's counter would show up.
  std::int64_t value = 100;
  for (const Case& c : cases) {
    const equip::Brand* b = equip::FindBrand(c.brand);
    ASSERT_NE(b, nullptr) << c.brand;
    EXPECT_EQ(b->code, c.brand);
    EXPECT_EQ(b->stones, c.stones) << c.brand;
    EXPECT_EQ(b->stoneIcon, c.icon) << c.brand;
    EXPECT_EQ(b->emblem, c.emblem) << c.brand;
    user.*(c.stones) = ++value;
    ASSERT_NE(equip::BrandStones(user, c.brand), nullptr);
    EXPECT_EQ(*equip::BrandStones(user, c.brand), value) << c.brand;
    *equip::BrandStones(user, c.brand) -= 1;  // pages pay through it
    EXPECT_EQ(user.*(c.stones), value - 1) << c.brand;
  }
  // The match is exact in case and length, so a trailing space fails. "WP" is what BrandOf returns
  // for a tool code, and it must not find a brand.
  for (const char* other : {"kmd", "", "None", "none", "KMD ", "WP"}) {
    EXPECT_EQ(equip::FindBrand(other), nullptr) << other;
    EXPECT_EQ(equip::BrandStones(user, other), nullptr) << other;
    // The cast picks the const overload, which the calls on the mutable user above do not reach.
    EXPECT_EQ(equip::BrandStones(static_cast<const UserData&>(user), other), nullptr) << other;
  }
}

// A code is split at its underscores. The kind comes from the whole first part, so "WPX" is no
// weapon, and the brand is the second part, returned even when the kind is Other.
TEST(ItemCodes, KindAndBrandByTheirParts) {
  struct Case {
    const char* code;
    EItemKind kind;
    const char* brand;
  };
  const Case cases[] = {
      {"WP_KMD_001", EItemKind::Weapon, "KMD"},
      {"BD_KMD_02_001", EItemKind::Body, "KMD"},  // one more part before the serial
      {"WH_288_004", EItemKind::Wheel, "288"},
      {"TO_WP_019", EItemKind::Tool, "WP"},  // the kind of part it fits
      {"IT_StarCandy_001", EItemKind::Item, "StarCandy"},
      {"Nino", EItemKind::Other, ""},  // a general's code is its name
      {"wp_KMD_001", EItemKind::Other, "KMD"},
      {"WPX_KMD_001", EItemKind::Other, "KMD"},
      {"", EItemKind::Other, ""},
      {"WP", EItemKind::Weapon, ""},
      {"WP_kmd_001", EItemKind::Weapon, "kmd"},  // as written, never upper-cased
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equip::KindOf(c.code), c.kind) << c.code;
    EXPECT_EQ(equip::BrandOf(c.code), c.brand) << c.code;
  }
  // Parts count from 0: BD, KMD, 02, 001. An index past the last part gives empty text.
  EXPECT_EQ(equip::CodePart("BD_KMD_02_001", 3), "001");
  EXPECT_EQ(equip::CodePart("BD_KMD_02_001", 4), "");
  for (EItemKind kind : {EItemKind::Weapon, EItemKind::Body, EItemKind::Wheel})
    EXPECT_TRUE(equip::HasGradeLevels(kind));
  for (EItemKind kind : {EItemKind::Tool, EItemKind::Item, EItemKind::Other})
    EXPECT_FALSE(equip::HasGradeLevels(kind));
}

// The tables are loaded once for the suite and handed out as const, so one test cannot change the
// rows another reads.
class LevelRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kx::Resources::SetRoot({});
    rss_ = std::make_unique<ResourceManager>();
    ASSERT_TRUE(rss_->LoadAll());
  }
  static void TearDownTestSuite() { rss_.reset(); }

  // Valid only between the suite's set-up and tear-down, as the pointer is null outside them.
  static const ResourceManager& rss() { return *rss_; }

  static std::unique_ptr<ResourceManager> rss_;
};

std::unique_ptr<ResourceManager> LevelRules::rss_;

// Grade and start level are read from the tables and the cap is worked out from them: an item of
// grade 2 starting at level 1 would cap at 1 + 5 * 2 = 11.
TEST_F(LevelRules, CapIsStartPlusFiveLevelsPerGradeAndHoldsAboveIt) {
  for (const char* code : {"WP_KMD_011", "WP_IMT_001", "BD_KMD_03_001", "WH_KMD_004"}) {
    SCOPED_TRACE(code);
    const int grade = equip::GradeOf(rss(), code);
    const int start = equip::StartLevel(rss(), code);
    // With grade 0 the cap would equal the start level, and the first case below, which expects
    // the start to be under the cap, could not hold.
    ASSERT_GT(grade, 0);
    ASSERT_GT(start, 0);
    const int cap = start + 5 * grade;
    EXPECT_EQ(equip::CapLevel(rss(), code), cap);
    struct Case {
      int level;
      bool atCap;
      const char* label;
    };
    // Kept in a named string because the case table stores only its c_str() pointer, which must
    // stay valid through the loop.
    const std::string below = "lv." + std::to_string(cap - 1);
    const Case cases[] = {
        {start, false, nullptr},
        {cap - 1, false, below.c_str()},
        {cap, true, "lv.Max"},
        // Stored data or a level-up panel can leave an item past its cap: still the cap.
        {cap + 1, true, "lv.Max"},
        {cap + 7, true, "lv.Max"},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(equip::AtCap(rss(), code, c.level), c.atCap) << "level " << c.level;
      if (c.label) {
        EXPECT_EQ(equip::LevelLabel(rss(), code, c.level), c.label);
      }
      // An account far ahead never lets an item at or past its cap go on.
      EXPECT_EQ(equip::CanRaise(rss(), code, c.level, 1000), !c.atCap) << "level " << c.level;
    }
    // The account level must be strictly above the item's current level: equal refuses the raise,
    // one more allows it.
    EXPECT_FALSE(equip::CanRaise(rss(), code, start, start));  // the account level holds it
    EXPECT_TRUE(equip::CanRaise(rss(), code, start, start + 1));
  }
}

// Codes without a grade use a fixed limit of 59 in place of a computed cap, and their text is
// "lvMax", without the dot that graded items have in "lv.Max".
TEST_F(LevelRules, ToolsAndGeneralsReadMaxAtFiftyNine) {
  for (const char* code : {"TO_WP_001", "Nino", "IT_StarCandy_001"}) {
    EXPECT_EQ(equip::LevelLabel(rss(), code, 59), "lvMax") << code;
    EXPECT_EQ(equip::LevelLabel(rss(), code, 60), "lvMax") << code;
    EXPECT_EQ(equip::LevelLabel(rss(), code, 58), "lv.58") << code;
    EXPECT_EQ(equip::LevelLabel(rss(), code, 1), "lv.1") << code;
    EXPECT_EQ(equip::GradeOf(rss(), code), 0) << code;  // no grade cap
  }
  EXPECT_TRUE(equip::IsGeneralCode(rss(), "Nino"));
  EXPECT_FALSE(equip::IsGeneralCode(rss(), "WP_KMD_001"));
  EXPECT_FALSE(equip::IsGeneralCode(rss(), "nino"));
}

TEST_F(LevelRules, RowsComeFromTheKindsLevelTable) {
  const int level = 12;
  const LevelWpExp* wp = rss().GetWeaponExpPreset(level);
  const LevelExp* bd = rss().GetBodyExpPreset(level);
  const LevelExp* wh = rss().GetWheelExpPreset(level);
  // The three rows are dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(wp && bd && wh);
  // Weapon rows fill the last field from the table's sell price; body and wheel rows carry 0
  // there.
  EXPECT_EQ(
      equip::LevelRow(rss(), "WP_KMD_001", level),
      (equip::LevelCost{level, wp->nutValue, wp->brandValue, wp->weaponParts, wp->sellPrice}));
  EXPECT_EQ(equip::LevelRow(rss(), "BD_KMD_01_001", level),
            (equip::LevelCost{level, bd->nutValue, bd->brandValue, bd->parts, 0}));
  EXPECT_EQ(equip::LevelRow(rss(), "WH_IMT_001", level),
            (equip::LevelCost{level, wh->nutValue, wh->brandValue, wh->parts, 0}));
  // The row is the kind's, whatever the brand text says.
  EXPECT_EQ(equip::LevelRow(rss(), "WP_XYZ_001", level),
            equip::LevelRow(rss(), "WP_KMD_001", level));
  // Kinds without a level table give no row at all, which callers can tell apart from a row of
  // zero costs.
  for (const char* code : {"TO_WP_001", "IT_StarCandy_001", "Nino", ""})
    EXPECT_EQ(equip::LevelRow(rss(), code, level), std::nullopt) << code;
  EXPECT_EQ(equip::LevelRow(rss(), "WP_KMD_001", 100000), std::nullopt);
}

// A complete item pays for the row one above its level, so 7 leads to row 8. An incomplete one
// pays for the row of its start level.
TEST_F(LevelRules, NextStepUpgradesAFullItemAndMakesFromPieces) {
  InvenItem weapon;
  weapon.itemcode = "WP_KMD_004";
  weapon.level = 7;
  weapon.isCompleteItem = true;
  EXPECT_EQ(equip::NextStepLevel(rss(), weapon), 8);
  EXPECT_EQ(equip::NextStepCost(rss(), weapon), equip::LevelRow(rss(), weapon.itemcode, 8));

  InvenItem pieces = weapon;
  pieces.isCompleteItem = false;
  pieces.level = 0;  // a stack's level plays no part: making pays the start level's row
  const int start = equip::StartLevel(rss(), pieces.itemcode);
  EXPECT_EQ(equip::NextStepLevel(rss(), pieces), start);
  EXPECT_EQ(equip::NextStepCost(rss(), pieces), equip::LevelRow(rss(), pieces.itemcode, start));

  // No row for the next level: no further step.
  InvenItem last = weapon;
  // The next level would be 100001, which has no row, so the cost is empty.
  last.level = 100000;
  EXPECT_EQ(equip::NextStepCost(rss(), last), std::nullopt);
}

}  // namespace
