// The bodies and wheels pages: what both do alike, run on each page (grid order, the info panel's
// lines, the limit notice, the cap, the up arrow, making, upgrading, equipping, the total CP and
// its hand-off among the three equipment pages), then what the bodies page alone does (its four
// tool slots, the explainer, the tool-link sub-page). The wheels page's own cases are in
// wheels_page_test.cpp.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/text/format.h"
#include "equipment/equip_rules.h"
#include "equipment/weapons_page_support.h"
#include "foundation/rules/util_function.h"
#include "lobby/player_total_cp.h"
#include "tests/equipment/part_pages_fixture.h"

namespace equipment_test {
namespace {

/// What a shared case needs of each page.
struct Kind {
  Side side;
  const char* name;
  /// Grade 1, start level 1: cap 6.
  const char* grade1;
  /// Another grade-1 code of the same brand, for a second card.
  const char* other;
  // The text of this name opens the part's own row in the recorded rows, so the making and
  // upgrading cases build their expected rows from it.
  ETableName table;
  /// Whether the action frame hides on selecting a part at its cap or the account level.
  bool hidesAtLimit;
  /// Whether the total reads with group separators.
  bool grouped;
};

// Each shared case runs once per entry. Where the two pages differ, a case branches on these flags
// or on the side instead of being written twice, so a new difference between the pages belongs
// here as another field.
const Kind kKinds[] = {
    {Side::Bodies, "Bodies", "BD_KMD_01_001", "BD_KMD_02_001", ETableName::BodyItem_table, true,
     true},
    {Side::Wheels, "Wheels", "WH_KMD_001", "WH_IMT_001", ETableName::WheelItem_table, false, false},
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as Kind. Without it, a failing case would print the parameter as raw bytes instead of the page's
// name.
void PrintTo(const Kind& k, std::ostream* os) {
  *os << k.name;
}

class BothPartPages : public PartPagesTest, public ::testing::WithParamInterface<Kind> {
 protected:
  Side side() const { return GetParam().side; }
  // The page under test for the current parameter. It differs from the fixture's `page`, which is
  // the weapons page in both runs.
  PartPage* P() const { return Page(side()); }
  void Open() { P()->OpenPage(); }
};

// The inventory order is 1, 2, 3, 4 and the entry at index 2, id 3, is equipped. The grid must
// therefore read 3, 1, 2: the equipped part moves to the front, the rest keep their order, and id
// 4 gets no card.
TEST_P(BothPartPages, GridPutsTheEquippedPartFirstThenTheInventoryInItsOrder) {
  const Kind& k = GetParam();
  GivePart(side(), k.grade1, 1, 2, true);
  GivePart(side(), k.other, 2, 1, false, 3);
  GivePart(side(), k.grade1, 3, 4, true);
  GivePart(side(), "XX_NONE_001", 4, 1, true);  // no rows: no card, the others stay
  EquipInRecord(side(), Inventory(side())[2]);
  Open();
  std::vector<std::int64_t> order;
  kx::Transform* grid = P()->contentsLayout->transform();
  for (std::size_t i = 0; i < grid->childCount(); ++i) {
    kx::GameObject* card = grid->GetChild(i)->gameObject();
    EXPECT_EQ(card->name(), std::to_string(i));  // scripts tap cards by position
    // A card is matched to its id by looking its object up in dicItems, so the order comes from
    // the grid's children and not from the map. A child without an entry would leave the list
    // short and fail the comparison below.
    for (const auto& [id, ref] : P()->dicItems)
      if (ref->gameObject() == card) order.push_back(id);
  }
  EXPECT_EQ(order, (std::vector<std::int64_t>{3, 1, 2}));
  EXPECT_EQ(P()->dicItems.count(4), 0u);
  EXPECT_TRUE(Shown(PartCard(side(), 3)->objEquipMark));
  EXPECT_FALSE(Shown(PartCard(side(), 1)->objEquipMark));
  // The expected 2 is the equipped part's index in the inventory; its place in the grid is 0 and
  // its id is 3.
  EXPECT_EQ(P()->SelectEquipItem(), 2);
}

TEST_P(BothPartPages, InfoPanelLinesFollowHoldingsAndCosts) {
  const Kind& k = GetParam();
  // CostOf takes the level to be reached: 1 for making, 3 for raising the level 2 part. The making
  // cost of `grade1` also serves as the expected cost of `other`, so the case relies on both codes
  // costing the same.
  const equip::LevelCost make = CostOf(k.grade1, 1);
  const equip::LevelCost up = CostOf(k.grade1, 3);
  GivePart(side(), k.grade1, 1, 2, true);
  GivePart(side(), k.other, 2, 1, false, 12);
  // An amount turns red only while it is below the cost. Id 2 with an empty wallet and 12 pieces
  // is short on all three lines. Id 1 is one nut short, has exactly the stones needed, which stays
  // uncoloured, and holds no pieces.
  struct Case {
    std::int64_t id;
    std::int64_t gold;
    std::int64_t stones;
    std::string nut, stone, piece;
  } cases[] = {
      {2, 0, 0, "<color=red>0</color> / " + equip::FormatAmount(make.nuts),
       "<color=red>0</color> / " + equip::FormatAmount(make.stones),
       "<color=red>12</color> / " + std::to_string(make.pieces)},
      {1, up.nuts - 1, up.stones,
       "<color=red>" + equip::FormatAmount(up.nuts - 1) + "</color> / " +
           equip::FormatAmount(up.nuts),
       equip::FormatAmount(up.stones) + " / " + equip::FormatAmount(up.stones),
       "<color=red>0</color> / " + std::to_string(up.pieces)},
  };
  // The 12 pieces held must fall short of the making cost, or the red piece line expected for id 2
  // would be wrong. A change in the cost rows stops the case here with a clear cause.
  ASSERT_GT(make.pieces, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetWallet(c.gold, c.stones);
    Open();
    Click(side(), c.id);
    EXPECT_EQ(P()->uiPriceNut->text, c.nut);
    EXPECT_EQ(P()->uiPriceStone->text, c.stone);
    EXPECT_EQ(P()->uiPricePiece->text, c.piece);
    EXPECT_EQ(P()->upgradeText->key, c.id == 1 ? "Reinforce_Text" : "Made_Text");
    EXPECT_EQ(P()->brandText->key, c.id == 1 ? "KMD" : equip::BrandOf(k.other));
    EXPECT_NE(P()->uiNameText->text, "");
    // Selecting it again deselects and clears the panel.
    Click(side(), c.id);
    EXPECT_EQ(P()->GetSelectItem(), nullptr);
    EXPECT_EQ(P()->uiPriceNut->text, "0 / 0");
    EXPECT_EQ(P()->uiPricePiece->text, "0 / 0");
    EXPECT_EQ(P()->uiNameText->text, "");
    EXPECT_FALSE(PartActionShown(side()));
  }
}

// The part is at level 3 and the account at 4, so exactly one step is allowed. After it the next
// level would be 5, above the account, and that is the number the notice shows. The 1000 pieces
// and the full wallet leave the account level as the only limit.
TEST_P(BothPartPages, OneLevelBelowTheAccountThenTheLimitNoticeAfterTheUpgrade) {
  const Kind& k = GetParam();
  GivePart(side(), k.grade1, 1, 3, true, 1000);
  SetWallet(1'000'000, 1000, 4);
  Open();
  Click(side(), 1);
  EXPECT_TRUE(PartActionShown(side()));
  EXPECT_FALSE(Shown(P()->objLimitFrame));
  Upgrade(side());
  EXPECT_TRUE(P()->isProceeding);
  // The notice is already up while the reaction still runs; the action frame is checked only once
  // the reaction has finished.
  EXPECT_TRUE(Shown(P()->objLimitFrame));
  EXPECT_EQ(P()->uiLimitLevel->text, "5");
  FinishReaction(side());
  EXPECT_EQ(Inventory(side())[0].level, 4);
  EXPECT_FALSE(PartActionShown(side()));
}

TEST_P(BothPartPages, AtTheCapNothingChanges) {
  const Kind& k = GetParam();
  const int cap = equip::CapLevel(*services.rss, k.grade1);
  GivePart(side(), k.grade1, 1, cap, true, 1000);
  // The page still prices the step past the cap, so this cost is needed to sit on either side of
  // the nut check. With a cap of 6 it is the cost of level 7.
  const equip::LevelCost above = CostOf(k.grade1, cap + 1);
  for (std::int64_t gold : {above.nuts, above.nuts - 1}) {
    SCOPED_TRACE(gold);
    // Account level 60 lies far above the cap, so the refusal can't come from the account level.
    SetWallet(gold, 1000, 60);
    Open();
    EXPECT_EQ(PartCard(side(), 1)->uiLevel->text, "lv.Max");
    Click(side(), 1);
    // Bodies hide the action frame; wheels keep it and refuse on the press.
    EXPECT_EQ(PartActionShown(side()), !k.hidesAtLimit);
    EXPECT_FALSE(Shown(P()->objLimitFrame));
    // A full copy, taken after the selection, so the whole inventory can be compared and not just
    // the part's level.
    const UserData before = state->user;
    // The press is sent even where the frame is hidden, which shows that the upgrade itself
    // refuses and doesn't depend on the button being out of reach.
    Upgrade(side());
    EXPECT_FALSE(P()->isProceeding);
    EXPECT_EQ(state->user.gold, before.gold);
    EXPECT_EQ(Inventory(side()),
              k.side == Side::Bodies ? before.invenBodyItems : before.invenWheelItems);
    // The nut check comes first: too few nuts warn even at the cap.
    EXPECT_EQ(Warning() != "", gold < above.nuts);
    if (WarningPop* pop = WarningPop::instance.Get()) pop->gameObject()->SetActive(false);
  }
}

// The arrow and the upgrade use different stone checks: the arrow needs more stones than the cost,
// the upgrade needs at least the cost. Making the two agree would break one half of this case.
TEST_P(BothPartPages, UpArrowWantsMoreStonesThanTheCostYetTheUpgradeTakesExactStones) {
  const Kind& k = GetParam();
  const equip::LevelCost up = CostOf(k.grade1, 3);
  // The first row meets every condition and shows the arrow. Each later row spoils just one:
  // stones equal to the cost, one piece short, one nut short, or account level 2 when the next
  // level is 3.
  struct Case {
    std::int64_t stones;
    int parts;
    std::int64_t gold;
    int accountLevel;
    bool arrow;
  } cases[] = {
      {up.stones + 1, static_cast<int>(up.pieces), up.nuts, 30, true},
      {up.stones, static_cast<int>(up.pieces), up.nuts, 30, false},
      {up.stones + 1, static_cast<int>(up.pieces) - 1, up.nuts, 30, false},
      {up.stones + 1, static_cast<int>(up.pieces), up.nuts - 1, 30, false},
      {up.stones + 1, static_cast<int>(up.pieces), up.nuts, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stones) + " " + std::to_string(c.parts));
    // Each round reuses id 1, so the previous round's part has to go first.
    Inventory(side()).clear();
    GivePart(side(), k.grade1, 1, 2, true, c.parts);
    SetWallet(c.gold, c.stones, c.accountLevel);
    Open();
    EXPECT_EQ(UpIconShown(side(), 1), c.arrow);
  }
  // Exactly the stones: no arrow above, and the upgrade goes through.
  Inventory(side()).clear();
  GivePart(side(), k.grade1, 1, 2, true, static_cast<int>(up.pieces));
  // Wallet and pieces match the cost exactly, so the upgrade must leave gold, stones and pieces
  // all at 0.
  SetWallet(up.nuts, up.stones, 30);
  Open();
  Click(side(), 1);
  Upgrade(side());
  FinishReaction(side());
  EXPECT_EQ(Inventory(side())[0].level, 3);
  EXPECT_EQ(Inventory(side())[0].parts, 0);
  EXPECT_EQ(state->user.gold, 0);
  EXPECT_EQ(state->user.brandValue_KMD, 0);
}

// Each row lacks one thing and has exactly enough of the others, so a refusal can have only one
// cause. Missing nuts, pieces or stones bring up the same warning; an account level that is too
// low stops the upgrade silently.
TEST_P(BothPartPages, RefusalsWarnOrStopAndChangeNothing) {
  const Kind& k = GetParam();
  const equip::LevelCost up = CostOf(k.grade1, 3);
  struct Case {
    const char* what;
    std::int64_t gold;
    std::int64_t stones;
    int parts;
    int accountLevel;
    bool warns;
  } cases[] = {
      {"nuts", up.nuts - 1, up.stones, static_cast<int>(up.pieces), 30, true},
      {"pieces", up.nuts, up.stones, static_cast<int>(up.pieces) - 1, 30, true},
      {"stones", up.nuts, up.stones - 1, static_cast<int>(up.pieces), 30, true},
      {"account level", up.nuts, up.stones, static_cast<int>(up.pieces), 2, false},
  };
  RecordRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inventory(side()).clear();
    GivePart(side(), k.grade1, 1, 2, true, c.parts);
    SetWallet(c.gold, c.stones, c.accountLevel);
    Open();
    Click(side(), 1);
    const UserData before = state->user;
    // Drops whatever opening and selecting recorded, so the empty list expected below speaks for
    // the refused upgrade alone.
    rows.clear();
    Upgrade(side());
    EXPECT_FALSE(P()->isProceeding);
    EXPECT_EQ(Warning(), c.warns ? "WarningDesc_Upgrade" : "") << Warning();
    EXPECT_EQ(state->user.gold, before.gold);
    EXPECT_EQ(state->user.brandValue_KMD, before.brandValue_KMD);
    EXPECT_EQ(Inventory(side())[0].level, 2);
    EXPECT_TRUE(rows.empty());
    // The pop-up is shared between rounds. Hiding it keeps one round's warning from being read in
    // the next, which matters for the last row, where no warning is expected.
    if (WarningPop* pop = WarningPop::instance.Get()) pop->gameObject()->SetActive(false);
  }
}

TEST_P(BothPartPages, MakingPaysAndTurnsThePartCardIntoACompletePartAtItsStartLevel) {
  const Kind& k = GetParam();
  const equip::LevelCost make = CostOf(k.grade1, 1);
  // Three pieces, ten nuts and one stone more than the cost are given, so the remainders 3, 10 and
  // 1 show that making takes exactly its price.
  GivePart(side(), k.grade1, 7, 1, false, static_cast<int>(make.pieces) + 3);
  SetWallet(make.nuts + 10, make.stones + 1);
  RecordRows();
  Open();
  Click(side(), 7);
  // The body and wheel counters are added so that one check serves both pages. It proves a single
  // step was counted, not which of the two counters took it.
  const int upsBefore = state->user.mainQuest.nowBdUpCount + state->user.mainQuest.nowWhUpCount;
  rows.clear();
  Upgrade(side());
  // Unlike an upgrade, making leaves the page free at once, so the results are read without
  // FinishReaction.
  EXPECT_FALSE(P()->isProceeding);
  const InvenItem& made = Inventory(side())[0];
  EXPECT_TRUE(made.isCompleteItem);
  EXPECT_EQ(made.level, equip::StartLevel(*services.rss, k.grade1));
  EXPECT_EQ(made.parts, 3);
  EXPECT_EQ(state->user.gold, 10);
  EXPECT_EQ(state->user.brandValue_KMD, 1);
  EXPECT_EQ(state->user.mainQuest.nowBdUpCount + state->user.mainQuest.nowWhUpCount, upsBefore + 1);
  // The grid was rebuilt: the new card is a complete one; the selection is gone.
  ASSERT_NE(PartCard(side(), 7), nullptr);
  EXPECT_TRUE(PartCard(side(), 7)->item.isCompleteItem);
  EXPECT_EQ(P()->GetSelectItem(), nullptr);
  const std::string table(ETableNameText(k.table));
  // The order matters: the wallet row comes first, then the part's row. The literal level=1 holds
  // because this code starts at level 1.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "User_asset gold=10 kmd=1",
                      table + " update " + k.grade1 + " id=7 level=1 parts=3 seen"}));
  // The panel shows the made part's next step.
  EXPECT_EQ(P()->nextLevel, made.level + 1);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(k.side == Side::Bodies ? Saved()->invenBodyItems : Saved()->invenWheelItems,
            Inventory(side()));
}

TEST_P(BothPartPages, UpgradeKeepsThePageBusyThroughItsReaction) {
  const Kind& k = GetParam();
  const equip::LevelCost up = CostOf(k.grade1, 3);
  GivePart(side(), k.grade1, 1, 2, true, static_cast<int>(up.pieces));
  // A complete part, so equipping it would be allowed if the page were free. A part card would be
  // refused anyway and prove nothing about the busy state.
  GivePart(side(), k.other, 2, 1, true);
  SetWallet(up.nuts * 3, up.stones * 3);
  RecordRows();
  Open();
  const std::int64_t starter = Assembly(side()).id;
  Click(side(), 1);
  rows.clear();
  Upgrade(side());
  ASSERT_TRUE(P()->isProceeding);
  const std::string table(ETableNameText(k.table));
  // The owned entry's row, after the change.
  EXPECT_EQ(rows.back(), table + " update " + k.grade1 + " id=1 level=3 parts=0 seen");
  // Busy: selection, a second upgrade, equipping and the brand pop-up are ignored.
  Click(side(), 2);
  Upgrade(side());
  Equip(side());
  P()->BrandDataPop();
  EXPECT_EQ(Inventory(side())[0].level, 3);
  EXPECT_EQ(Assembly(side()).id, starter);
  EXPECT_FALSE(Shown(P()->objBrandPopup));
  FinishReaction(side());
  EXPECT_EQ(P()->GetSelectItem(), nullptr);
  EXPECT_FALSE(PartActionShown(side()));
  // The card carries its own item, so it is checked apart from the inventory: a card left as it
  // was would still say level 2.
  EXPECT_EQ(PartCard(side(), 1)->item.level, 3);
}

TEST_P(BothPartPages, EquipCopiesTheSelectedCompletePartIntoTheAssembly) {
  const Kind& k = GetParam();
  for (std::int64_t id = 11; id <= 14; ++id) {
    InvenItem tool = Entry("TO_BD_001", id, 1, true);
    tool.isCompleteItem = tool.isLinkTool = true;
    tool.linkTools[0] = 1;
    state->user.invenToolItems.push_back(tool);
  }
  InvenItem& part = GivePart(side(), k.grade1, 1, 3, true);
  part.isLinkTool = true;
  part.linkTools = {11, 12, 13, 14};
  GivePart(side(), k.other, 2, 1, false, 4);
  RecordRows();
  Open();
  // Set after opening, to ids that match none of the part's tools, so a slot the page leaves alone
  // can be told from one it writes. For a wheel the result is 11, 92, 93, 94.
  Assembly(side()).linkTool = {91, 92, 93, 94};
  // A copy, not a reference, because it must keep the state from before the presses.
  const EquipData starter = Assembly(side());
  Click(side(), 2);
  Equip(side());  // a part card: nothing
  EXPECT_EQ(Assembly(side()), starter);
  Click(side(), 1);
  rows.clear();
  Equip(side());
  const EquipData& d = Assembly(side());
  EXPECT_EQ(d.key, k.grade1);
  EXPECT_EQ(d.id, 1);
  EXPECT_EQ(d.level, 3);
  EXPECT_TRUE(d.hasTool);
  // A body takes all four tool ids; a wheel only the first, the others stay.
  const std::array<std::int64_t, 4> tools = k.side == Side::Bodies
                                                ? std::array<std::int64_t, 4>{11, 12, 13, 14}
                                                : std::array<std::int64_t, 4>{11, 92, 93, 94};
  EXPECT_EQ(d.linkTool, tools);
  EXPECT_TRUE(Shown(PartCard(side(), 1)->objEquipMark));
  EXPECT_FALSE(rows.empty());
  // Tests for a prefix: rfind with start position 0 can match only at the beginning of the row.
  // Only the last row is checked, and only for its table.
  EXPECT_EQ(rows.back().rfind("Assemble_table", 0), 0u);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(
      k.side == Side::Bodies ? Saved()->assembleData.bodyData : Saved()->assembleData.wheelData, d);
}

TEST_P(BothPartPages, UnknownIdsAndMissingRowsOfferNoStep) {
  const Kind& k = GetParam();
  GivePart(side(), k.grade1, 1, 200, true, 1000);  // stored above every level row
  // Wallet, pieces and an account level of 300 are all ample for a level 200 part, so only the
  // lack of a next level row can stop the step.
  SetWallet(1'000'000, 1000, 300);
  Open();
  Click(side(), 0);  // no card: ignored
  EXPECT_EQ(P()->GetSelectItem(), nullptr);
  Click(side(), 1);
  EXPECT_FALSE(PartActionShown(side()));
  // A missing row leaves a cost of 0, which any wallet can meet. The nut check therefore can't
  // refuse here, and the press has to end without a warning or a charge.
  EXPECT_EQ(P()->needNutCost, 0);
  const std::int64_t gold = state->user.gold;
  Upgrade(side());
  EXPECT_FALSE(P()->isProceeding);
  EXPECT_EQ(state->user.gold, gold);
  EXPECT_EQ(Warning(), "");
}

// Two copies of the same part at levels 1 and 6 are used, so switching from the first to the
// second raises the total through level alone.
TEST_P(BothPartPages, TotalCPFloatsOnlyForAChangeShownOnThisPageAndHandsItOn) {
  const Kind& k = GetParam();
  GivePart(side(), k.grade1, 1, 1, true);
  GivePart(side(), k.grade1, 2, 6, true);
  EquipInRecord(side(), Inventory(side())[0]);
  Open();
  // The first display floats nothing.
  EXPECT_TRUE(FloatingOn(P()).empty());
  const int before = lobby::PlayerTotalCP();
  Click(side(), 2);
  Equip(side());
  const int after = lobby::PlayerTotalCP();
  // The expected text is a plus sign and the difference, which fits only a rise.
  ASSERT_GT(after, before);
  ASSERT_GE(after, 1000);  // so that the two ways of writing it differ
  EXPECT_EQ(FloatingOn(P()), (std::vector<std::string>{"+" + std::to_string(after - before)}));
  EXPECT_EQ(P()->uiTotalCP->text, k.grouped ? equip::FormatAmount(after) : std::to_string(after));
  // The other two pages took the new total: opening them floats nothing.
  EXPECT_EQ(page->nowCP, after);
  PartPage* other = Page(k.side == Side::Bodies ? Side::Wheels : Side::Bodies);
  EXPECT_EQ(other->nowCP, after);
  other->OpenPage();
  page->OpenPage();
  EXPECT_TRUE(FloatingOn(other).empty());
  EXPECT_TRUE(FloatingNumbers().empty());
}

// The generator ends each test's name with Bodies or Wheels instead of an index. GoogleTest
// requires these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(PartPages, BothPartPages, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the bodies page alone ---------------------------------------------------------------------

using BodiesPageOnly = PartPagesTest;

// Only the weapons page is opened. Both part pages must hold the new total already, or their first
// opening could float a change that was made elsewhere.
TEST_F(BodiesPageOnly, WeaponsPageHandsItsTotalToBothPartPages) {
  GiveWeapon("WP_KMD_001", 1, 1);
  Slot("C", 1);
  page->OpenPage();
  const int total = lobby::PlayerTotalCP();
  EXPECT_EQ(bodies->nowCP, total);
  EXPECT_EQ(wheels->nowCP, total);
}

TEST_F(BodiesPageOnly, PartCardAboveTheAccountLevelShowsTheLimitAndRefusesAfterTheNutCheck) {
  // The account one level below the body's start level.
  const char* code = "BD_KMD_03_001";
  const int start = equip::StartLevel(*services.rss, code);
  // The account is set to one level below the start level, so a start level of 1 would leave it at
  // 0.
  ASSERT_GT(start, 1);
  const equip::LevelCost make = CostOf(code, start);
  InvenItem& card = GivePart(Side::Bodies, code, 1, start, false, static_cast<int>(make.pieces));
  (void)card;
  // With the exact nuts the press passes the nut check and is stopped silently by the account
  // level. With one nut fewer the making warning appears, which shows that the nut check runs
  // first. Pieces and stones are exact in both rounds.
  for (std::int64_t gold : {make.nuts, make.nuts - 1}) {
    SCOPED_TRACE(gold);
    SetWallet(gold, make.stones, start - 1);
    bodies->OpenPage();
    bodies->BodyBtnClick(1);
    EXPECT_TRUE(Shown(bodies->objLimitFrame));
    EXPECT_EQ(bodies->uiLimitLevel->text, std::to_string(start));
    bodies->UpgradeBody();
    EXPECT_FALSE(state->user.invenBodyItems[0].isCompleteItem);
    EXPECT_EQ(Warning(), gold < make.nuts ? "WarningDesc_Make" : "");
    if (WarningPop* pop = WarningPop::instance.Get()) pop->gameObject()->SetActive(false);
  }
}

TEST_F(BodiesPageOnly, ToolSlotsShowTheLinkedToolsAndMultiplyTheirFactors) {
  // An engine (health 1.2) and a shield (health 1.2, defence 1.1): the machine multiplies.
  for (auto [id, code] : {std::pair{101, "TO_BD_004"}, {102, "TO_BD_022"}}) {
    InvenItem tool = Entry(code, id, 1, true);
    tool.isCompleteItem = tool.isLinkTool = true;
    tool.linkTools[0] = 1;
    state->user.invenToolItems.push_back(tool);
  }
  InvenItem& body = GivePart(Side::Bodies, "BD_KMD_01_001", 1, 3, true);
  body.isLinkTool = true;
  // Position selects the slot: the first id is the engine and the second the shield, while 0 marks
  // an empty slot. Health is then multiplied by 1.2 * 1.2 = 1.44 and defence by 1.1 alone.
  body.linkTools = {101, 102, 0, 0};
  bodies->OpenPage();
  // Opening selects nothing, so all four icons start hidden even though the body has linked tools.
  for (kx::Image* icon : {bodies->uiEngine.Get(), bodies->uiShield.Get(), bodies->uiTrans.Get(),
                          bodies->uiCollecter.Get()})
    EXPECT_FALSE(icon->gameObject()->activeSelf());
  bodies->BodyBtnClick(1);
  EXPECT_TRUE(bodies->uiEngine->gameObject()->activeSelf());
  EXPECT_TRUE(bodies->uiShield->gameObject()->activeSelf());
  EXPECT_FALSE(bodies->uiTrans->gameObject()->activeSelf());
  // A filled slot shows its icon and hides its placeholder object; the empty one does the reverse.
  EXPECT_FALSE(Shown(bodies->objEngine));
  EXPECT_TRUE(Shown(bodies->objTrans));
  EXPECT_NE(bodies->uiEngine->sprite, "");
  auto* card = dynamic_cast<BodyItem*>(bodies->GetSelectItem());
  ASSERT_NE(card, nullptr);
  // `levelUpdata` holds the values at the part's level without tools, so the factors are applied
  // here by hand.
  const float health = bodies->levelUpdata.healthPoint;
  const float defence = bodies->levelUpdata.defensivePower;
  // The parentheses multiply the two factors first. Floating-point results can depend on that
  // order, and the text rounded to one decimal could then differ.
  EXPECT_EQ(card->hpText->text, kx::Format("{0:0.#}", health * (1.2f * 1.2f)));
  EXPECT_EQ(card->defText->text, kx::Format("{0:0.#}", defence * 1.1f));
  // The card's CP counts the same tools.
  const BodyData stats = UtilFunction::GetBodyDataWithTool(
      *services.rss,
      UtilFunction::GetBodyDataWithLevel(*services.rss, services.rss->GetBodyData("BD_KMD_01_001"),
                                         3, "KMD"),
      body.linkTools, weapons_page::ToolCodeOfPlayer());
  EXPECT_EQ(card->uiCP->text, std::to_string(UtilFunction::GetBodyCP(stats, 1)));
}

TEST_F(BodiesPageOnly, ExplainerOpensForAPartCardOnlyUntilItsFlagIsSet) {
  // Both flags start unset, so the complete part selected first would have its chance to open an
  // explainer; only the part card may do so.
  state->user.firstExample.bd_FirstPiece = false;
  state->user.firstExample.bd_FirstLevelUp = false;
  kx::GameObject* holder = Child(bodies->gameObject(), "FirstPopUp");
  auto* pop = holder->AddComponent<FirstPopUp>();
  pop->objPopUp = Child(holder, "PopUp");
  pop->objPopUp->SetActive(false);
  pop->infoText = TextChild(holder, "Info")->gameObject()->AddComponent<LocalizedText>();
  bodies->firstPopUp = pop;
  GivePart(Side::Bodies, "BD_KMD_01_001", 1, 2, true);
  GivePart(Side::Bodies, "BD_KMD_02_001", 2, 1, false, 3);
  bodies->OpenPage();
  bodies->BodyBtnClick(1);
  EXPECT_FALSE(Shown(pop->objPopUp));
  bodies->BodyBtnClick(2);
  EXPECT_TRUE(Shown(pop->objPopUp));
  EXPECT_EQ(pop->infoText->key, "expop_bodyA");
  pop->objPopUp->SetActive(false);
  state->user.firstExample.bd_FirstPiece = true;
  // Card 2 is still selected, so the first click deselects it and the second selects it again.
  // With a single click the pop-up would stay closed whatever the flag said.
  bodies->BodyBtnClick(2);
  bodies->BodyBtnClick(2);
  EXPECT_FALSE(Shown(pop->objPopUp));
}

TEST_F(BodiesPageOnly, ToolSubPageOpensOnlyWithASelectionAndNotWhileBusy) {
  GivePart(Side::Bodies, "BD_KMD_01_001", 1, 2, true);
  bodies->OpenPage();
  bodies->OpenToolEquipPage(1);
  EXPECT_FALSE(Shown(bodies->objToolEquipPage));
  bodies->BodyBtnClick(1);
  // The busy flag is set directly, which keeps the selection in place. A real upgrade clears it
  // when its reaction ends, and the refusal could then have two causes.
  bodies->isProceeding = true;
  bodies->OpenToolEquipPage(1);
  EXPECT_FALSE(Shown(bodies->objToolEquipPage));
  bodies->isProceeding = false;
  bodies->OpenToolEquipPage(1);
  EXPECT_TRUE(Shown(bodies->objToolEquipPage));
  bodies->CloseToolEquipPage();
  EXPECT_FALSE(Shown(bodies->objToolEquipPage));
}

TEST_F(BodiesPageOnly, NewCardIsMarkedSeenOnSelectionAndSaved) {
  // False marks the card as new. GivePart returns the inventory entry itself, so this changes the
  // stored part before the page builds its card.
  GivePart(Side::Bodies, "BD_KMD_01_001", 1, 2, true).isNewCheck = false;
  RecordRows();
  bodies->OpenPage();
  EXPECT_TRUE(Shown(dynamic_cast<BodyItem*>(PartCard(Side::Bodies, 1))->objNewCardFrame));
  // Cleared after opening, so the single row expected below must come from the selection. Its
  // level and pieces are unchanged; only the seen mark is new.
  rows.clear();
  bodies->BodyBtnClick(1);
  EXPECT_TRUE(state->user.invenBodyItems[0].isNewCheck);
  EXPECT_FALSE(Shown(dynamic_cast<BodyItem*>(PartCard(Side::Bodies, 1))->objNewCardFrame));
  EXPECT_EQ(
      rows,
      (std::vector<std::string>{"BodyItem_table update BD_KMD_01_001 id=1 level=2 parts=0 seen"}));
  ASSERT_TRUE(Saved().has_value());
  EXPECT_TRUE(Saved()->invenBodyItems[0].isNewCheck);
}

}  // namespace
}  // namespace equipment_test
