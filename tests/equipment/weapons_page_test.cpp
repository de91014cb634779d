// The weapons page: the grid, its order and marks, the upgrade arrow, selection by card and by
// slot, the info panel's prices and frames, the new-card flag and the total CP's floating number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equipment/equip_rules.h"
#include "lobby/player_total_cp.h"
#include "tests/equipment/weapons_page_fixture.h"

namespace equipment_test {
namespace {

// WP_KMD_001: grade 1, start level 1 (cap 6). WP_KMD_007: grade 3, start level 10.
constexpr const char* kGrade1 = "WP_KMD_001";
constexpr const char* kStart10 = "WP_KMD_007";

using WeaponsPageGrid = WeaponsPageTest;

TEST_F(WeaponsPageGrid, EmptyPlayerGetsAnEmptyGridAndTheMachinesTotal) {
  page->OpenPage();
  EXPECT_TRUE(page->dicItems.empty());
  EXPECT_TRUE(GridOrder().empty());
  // The expected text comes from PlayerTotalCP() instead of a written number, so the test follows
  // the content's values. It also pins the display format, which is that of FormatAmount.
  EXPECT_EQ(page->uiTotalCP->text, equip::FormatAmount(lobby::PlayerTotalCP()));
  EXPECT_FALSE(ActionShown());
}

TEST_F(WeaponsPageGrid, EquippedFirstInSlotOrderThenByLevelThenParts) {
  GiveWeapon(kGrade1, 11, 2);
  GiveWeapon(kGrade1, 12, 5);
  GiveWeapon(kGrade1, 13, 3);
  GiveWeapon(kGrade1, 14, 4);
  GiveParts(kGrade1, 21, 3);
  // The level-2 weapon goes into a slot on purpose: sorted by level alone it would come last of
  // the four weapons, so its first place can only come from being equipped.
  Slot("C", 11);  // the lowest level, in the first slot
  Slot("B1", 13);
  page->OpenPage();
  // 11 (level 2, slot C) and 13 (level 3, slot B1) lead as equipped, in slot order and not by
  // level. The unequipped 12 and 14 follow with levels 5 and 4, and the parts stack 21 closes the
  // grid.
  EXPECT_EQ(GridOrder(), (std::vector<std::int64_t>{11, 13, 12, 14, 21}));
  for (auto [id, marked] : {std::pair{11, true}, {13, true}, {12, false}, {14, false}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Shown(Card(id)->objEquipMark), marked);
  }
  // Cards carry their place in the grid as their name, for scripts.
  EXPECT_EQ(Card(13)->gameObject()->name(), "1");
}

TEST_F(WeaponsPageGrid, EqualLevelsKeepTheirStoredOrder) {
  // The tutorial picks entries by position: the sort must not shuffle equal levels.
  for (std::int64_t id = 1; id <= 12; ++id) GiveWeapon(kGrade1, id, id % 2 == 0 ? 3 : 2);
  page->OpenPage();
  // Even ids have level 3 and odd ids level 2, so the evens come first; inside each half the ids
  // still rise as they were given.
  EXPECT_EQ(GridOrder(), (std::vector<std::int64_t>{2, 4, 6, 8, 10, 12, 1, 3, 5, 7, 9, 11}));
  // The sort rearranges the player's stored list itself, not just the cards. Index 1 held id 2
  // before the page opened and holds id 4 after it, so an index taken earlier may name another
  // weapon.
  EXPECT_EQ(state->user.invenWeaponItems[1].id, 4);
}

TEST_F(WeaponsPageGrid, UnknownCodeGetsNoCardAndTheOthersStay) {
  GiveWeapon("WP_XXX_999", 1, 1);
  GiveWeapon(kGrade1, 2, 1);
  page->OpenPage();
  EXPECT_EQ(GridOrder(), (std::vector<std::int64_t>{2}));
}

TEST_F(WeaponsPageGrid, UpgradeArrowWantsMoreStonesThanTheCost) {
  // Cost rows are looked up by the level to be reached: the weapon below has level 2, so its step
  // is priced by row 3.
  const LevelWpExp* next = services.rss->GetWeaponExpPreset(3);
  ASSERT_NE(next, nullptr);
  struct Case {
    std::int64_t stones;
    int parts;
    std::int64_t gold;
    int accountLevel;
    bool arrow;
  } cases[] = {
      {next->brandValue + 1, next->weaponParts, next->nutValue, 30, true},
      {next->brandValue, next->weaponParts, next->nutValue, 30, false},  // exact: no arrow
      {next->brandValue + 1, next->weaponParts - 1, next->nutValue, 30, false},
      {next->brandValue + 1, next->weaponParts, next->nutValue - 1, 30, false},
      {next->brandValue + 1, next->weaponParts, next->nutValue, 2, false},  // at account level
  };
  // Each case after the first spoils one condition of the passing one: stones equal to the cost,
  // one part short, one nut short, or an account level of 2 that the weapon has already reached.
  // Parts and gold may equal the cost, stones may not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stones * 1000 + c.parts);
    // All cases share one player and reuse ids 1 and 2, so both lists are emptied before the next
    // entries go in.
    state->user.invenWeaponItems.clear();
    state->user.invenWeaponPartItems.clear();
    GiveWeapon(kGrade1, 1, 2);
    GiveParts(kGrade1, 2, c.parts);
    SetWallet(c.gold, c.stones, c.accountLevel);
    // Rebuilding the grid is enough to recompute the arrow. The wallet has to be set first,
    // because the card is judged while it is built.
    page->MakeNormalScroll();
    EXPECT_EQ(Shown(Card(1)->objUpIcon), c.arrow);
  }
}

TEST_F(WeaponsPageGrid, CappedWeaponReadsMaxWithoutActionOrLimitEvenAboveTheCap) {
  // Stored data may hold a level above start + 5 x grade: it is at its cap all the same.
  for (int level : {6, 8}) {
    SCOPED_TRACE(level);
    state->user.invenWeaponItems.clear();
    GiveWeapon(kGrade1, 1, level);
    GiveParts(kGrade1, 2, 500);
    // Gold, stones, parts and account level are set high so that the cap is what holds the upgrade
    // back, not a shortage.
    SetWallet(1'000'000, 1000, 60);
    page->OpenPage();
    EXPECT_EQ(Card(1)->uiLevel->text, "lv.Max");
    EXPECT_FALSE(Shown(Card(1)->objUpIcon));
    page->WeaponBtnClick(1);
    EXPECT_FALSE(ActionShown());
    EXPECT_FALSE(Shown(page->objLimitFrame));
    // The upgrade is called directly although its button is hidden: the method has to refuse by
    // itself, leaving the level alone and isProceeding false.
    page->UpgradeWeapon();
    EXPECT_EQ(state->user.invenWeaponItems[0].level, level);
    EXPECT_FALSE(page->isProceeding);
  }
}

using WeaponsPageInfo = WeaponsPageTest;

TEST_F(WeaponsPageInfo, CostLinesColourWhatIsShort) {
  const LevelWpExp* next = services.rss->GetWeaponExpPreset(5);  // 1,340 nuts
  ASSERT_NE(next, nullptr);
  // A cost of four digits or more brings the thousands separator into the compared text, as in
  // "1,000" and "25,000".
  ASSERT_GE(next->nutValue, 1000);
  const std::string cost = equip::FormatAmount(next->nutValue);
  const std::string stones = equip::FormatAmount(next->brandValue);
  const std::string pieces = std::to_string(next->weaponParts);
  struct Case {
    std::int64_t gold, kmd;
    int parts;  // -1: no stack
    std::string nut, stone, piece;
  } cases[] = {
      {0, 0, -1, "<color=red>0</color> / " + cost, "<color=red>0</color> / " + stones,
       "<color=red>0</color> / " + pieces},
      {1000, next->brandValue - 1, next->weaponParts - 1, "<color=red>1,000</color> / " + cost,
       "<color=red>" + equip::FormatAmount(next->brandValue - 1) + "</color> / " + stones,
       "<color=red>" + std::to_string(next->weaponParts - 1) + "</color> / " + pieces},
      {25'000, next->brandValue, next->weaponParts, "25,000 / " + cost, stones + " / " + stones,
       pieces + " / " + pieces},
  };
  // An owned amount is red only while it is below the cost: against 1,340 nuts, 1,000 is red and
  // 25,000 is plain. Stones equal to the cost are plain here too, although the arrow on the card
  // asks for one more than that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nut);
    state->user.invenWeaponItems.clear();
    state->user.invenWeaponPartItems.clear();
    GiveWeapon(kGrade1, 1, 4);
    // Without a stack there is no entry to read a count from, and the panel must still write a red
    // 0.
    if (c.parts >= 0) GiveParts(kGrade1, 2, c.parts);
    SetWallet(c.gold, c.kmd);
    page->OpenPage();
    page->WeaponBtnClick(1);
    EXPECT_EQ(page->nextLevel, 5);
    EXPECT_EQ(page->uiPriceNut->text, c.nut);
    EXPECT_EQ(page->uiPriceStone->text, c.stone);
    EXPECT_EQ(page->uiPricePiece->text, c.piece);
    EXPECT_EQ(page->uiStoneSprite->sprite, "ItemImage/RewardItem/IT_GreenStone_001");
    EXPECT_EQ(page->uiPieceSprite->sprite, page->imgKMD);
  }
}

TEST_F(WeaponsPageInfo, PartCardAboveTheAccountLevelShowsTheLimitFrame) {
  GiveParts(kStart10, 1, 5, 10);
  SetWallet(0, 0, 5);
  page->OpenPage();
  page->WeaponBtnClick(1);
  // A parts card aims at the weapon's start level, 10, whereas a complete weapon aims at its own
  // level plus one. With the account at level 5 the limit frame therefore names 10, and the button
  // offers making instead of reinforcing.
  EXPECT_EQ(page->nextLevel, 10);
  EXPECT_TRUE(Shown(page->objLimitFrame));
  EXPECT_EQ(page->uiLimitLevel->text, "10");
  EXPECT_EQ(page->upgradeText->key, "Made_Text");
  EXPECT_EQ(page->uiButton->sprite, lobby->ui_Making);
}

TEST_F(WeaponsPageInfo, SelectingTwiceDeselectsAndClearsThePanel) {
  GiveWeapon(kGrade1, 1, 2);
  GiveParts(kGrade1, 2, 3);
  SetWallet(5000, 50);
  page->OpenPage();
  page->WeaponBtnClick(1);
  EXPECT_EQ(page->GetSelectItem(), Card(1));
  EXPECT_TRUE(Card(1)->isSelect);
  EXPECT_TRUE(ActionShown());
  EXPECT_EQ(page->upgradeText->key, "Reinforce_Text");
  // The cleared panel reads "0 / 0", so this makes sure the price was really filled in before the
  // second click has to empty it.
  EXPECT_NE(page->uiPriceNut->text, "0 / 0");
  // The same call selects and deselects: a click on the card already selected takes the selection
  // away. A caller that wants a card selected must know that it is not selected yet.
  page->WeaponBtnClick(1);
  EXPECT_EQ(page->GetSelectItem(), nullptr);
  EXPECT_FALSE(Card(1)->isSelect);
  EXPECT_FALSE(ActionShown());
  for (kx::Text* t : {page->uiPriceNut.Get(), page->uiPriceStone.Get(), page->uiPricePiece.Get()})
    EXPECT_EQ(t->text, "0 / 0");
  EXPECT_EQ(page->uiItemName->text, "");
  EXPECT_EQ(page->nextLevel, 0);
}

TEST_F(WeaponsPageInfo, AnIdWithoutACardIsIgnored) {
  GiveWeapon(kGrade1, 1, 2);
  SetWallet(0, 0);
  page->OpenPage();
  page->WeaponBtnClick(1);
  page->WeaponBtnClick(999);  // a stale pick: the selection and panel stay
  EXPECT_EQ(page->GetSelectItem(), Card(1));
  EXPECT_TRUE(ActionShown());
}

TEST_F(WeaponsPageInfo, MissingNextLevelRowOffersNoStep) {
  GiveWeapon(kGrade1, 1, 2);
  GiveParts(kGrade1, 2, 500);
  SetWallet(1'000'000, 1000);
  // Row 3 is the one a level-2 weapon needs for its next step. It goes before the page opens, so
  // neither the grid nor the panel has seen it.
  services.rss->levelWeaponInfo.dicWeaponExpList.erase(3);
  page->OpenPage();
  page->WeaponBtnClick(1);
  // Zero costs here mean that there is no step, not that it is free. The player could pay any such
  // price, yet no action may be shown.
  EXPECT_EQ(page->needNutCost, 0);
  EXPECT_EQ(page->needStoneCost, 0);
  EXPECT_EQ(page->needPieceCost, 0);
  EXPECT_FALSE(ActionShown());
  // Recording starts just before the call, so an empty list afterwards proves that the refused
  // upgrade wrote no table row.
  RecordRows();
  page->UpgradeWeapon();  // refused silently
  EXPECT_EQ(state->user.invenWeaponItems[0].level, 2);
  EXPECT_EQ(Warning(), "");
  EXPECT_FALSE(page->isProceeding);
  EXPECT_TRUE(rows.empty());
}

TEST_F(WeaponsPageInfo, FirstSelectionMarksTheCardSeenAndSavesASlotButtonDoesNot) {
  GiveWeapon(kGrade1, 1, 2, /*seen=*/false);
  GiveWeapon(kGrade1, 2, 2, /*seen=*/false);
  Slot("B2", 2);
  page->OpenPage();
  EXPECT_TRUE(Shown(Card(1)->objNewCardFrame));
  // Opening the page shows the new-card frame but must not itself mark a card or save the player.
  ASSERT_FALSE(Saved().has_value());
  // The slot button selects weapon 2 but leaves it unseen.
  page->ManualSelectWeaponItem("B2", true);
  EXPECT_EQ(page->GetSelectItem(), Card(2));
  EXPECT_FALSE(state->user.invenWeaponItems[0].isNewCheck ||
               state->user.invenWeaponItems[1].isNewCheck);
  EXPECT_FALSE(Saved().has_value());
  // Recording from here on leaves exactly the row written by the card click that follows.
  RecordRows();
  page->WeaponBtnClick(1);
  EXPECT_FALSE(Shown(Card(1)->objNewCardFrame));
  const auto saved = Saved();
  ASSERT_TRUE(saved.has_value());
  // The flag is checked by id because weapon 2, being equipped, is sorted ahead of weapon 1 in the
  // stored list. The save must mark 1 as seen and leave 2 unseen.
  for (const InvenItem& w : saved->invenWeaponItems) EXPECT_EQ(w.isNewCheck, w.id == 1) << w.id;
  EXPECT_EQ(
      rows,
      (std::vector<std::string>{"WeaponItem_table update WP_KMD_001 id=1 level=2 parts=0 seen"}));
}

TEST_F(WeaponsPageInfo, SlotButtonSelectsTheWeaponOfItsSlotOrNothing) {
  GiveWeapon(kGrade1, 1, 2);
  Slot("C", 1);
  page->OpenPage();
  page->ManualSelectWeaponItem("C", true);
  EXPECT_EQ(page->GetSelectItem(), Card(1));
  EXPECT_TRUE(Shown(Card(1)->objReleaseBtn));
  // The second argument tells whether the slot button was switched on; false clears the selection
  // instead of choosing the slot's weapon again.
  page->ManualSelectWeaponItem("C", false);
  EXPECT_EQ(page->GetSelectItem(), nullptr);
  EXPECT_FALSE(ActionShown());
  // A slot the body lacks stops before unmarking; an empty slot unmarks every card.
  page->WeaponBtnClick(1);
  page->ManualSelectWeaponItem("D", true);
  EXPECT_TRUE(Card(1)->isSelect);
  page->ManualSelectWeaponItem("B1", true);
  EXPECT_FALSE(Card(1)->isSelect);
  EXPECT_FALSE(ActionShown());
}

TEST_F(WeaponsPageInfo, SlotAndOverlayButtonsFollowTheBodysSlots) {
  page->OpenPage();
  for (const kx::Ref<ButtonSelecter>& b : page->selecterGroup->buttonselecters) {
    SCOPED_TRACE(b->slotKey);
    const bool has = b->slotKey != "D";
    EXPECT_EQ(Shown(b->objEnableMark), has);
    EXPECT_EQ(b->button->enabled(), has);
  }
  // The two groups show a missing slot differently: a selector button loses its mark and is
  // disabled, while an overlay button has its whole object switched off.
  for (const kx::Ref<EquipSelecter>& b : page->equipGroup->equipSelecters) {
    SCOPED_TRACE(b->slotKey);
    EXPECT_EQ(b->gameObject()->activeSelf(), b->slotKey != "D");
  }
}

TEST_F(WeaponsPageInfo, TotalCPShowsADifferenceOnlyAfterTheFirstDisplayAndOnlyWhenItChanges) {
  GiveWeapon(kGrade1, 1, 2);
  GiveWeapon(kGrade1, 2, 2);
  SetWallet(0, 0);
  page->OpenPage();
  EXPECT_TRUE(FloatingNumbers().empty());  // the first display
  const int before = page->nowCP;
  // A total other than zero gives the empty list above its meaning: had the first display counted
  // from zero, a number would have floated up.
  ASSERT_NE(before, 0);
  page->WeaponBtnClick(1);
  // EquipCheck works on the selected card, so the click before it is needed; without a selection
  // it changes nothing.
  page->EquipCheck("B1");
  const int after = lobby::PlayerTotalCP();
  ASSERT_GT(after, before);
  EXPECT_EQ(FloatingNumbers(), (std::vector<std::string>{"+" + std::to_string(after - before)}));
  EXPECT_EQ(page->uiTotalCP->text, equip::FormatAmount(after));
  page->MakeNormalScroll();  // unchanged: no new number
  EXPECT_EQ(FloatingNumbers().size(), 1u);
  // The rebuild above dropped the selection, so this click selects the card again rather than
  // deselecting it.
  page->WeaponBtnClick(1);
  // The slot to be emptied is chosen on the selector group before ReleaseWeapon is called.
  page->selecterGroup->ManualSelectButton("B1");
  page->ReleaseWeapon();
  EXPECT_EQ(FloatingNumbers().back(), "-" + std::to_string(after - before));
}

TEST_F(WeaponsPageInfo, ARebuildDropsTheSelection) {
  GiveWeapon(kGrade1, 1, 2);
  GiveParts(kGrade1, 2, 500);
  SetWallet(1'000'000, 1000);
  page->OpenPage();
  page->WeaponBtnClick(1);
  page->MakeNormalScroll();
  EXPECT_EQ(page->GetSelectItem(), nullptr);
  // Four handlers run without a selection, with a wallet and parts that leave no shortage to
  // blame. None may act: the level stays 2, the sell pop-up stays closed and no slot receives a
  // weapon.
  page->UpgradeWeapon();
  page->SellPopUpBtn();
  page->EquipWeapon();
  page->EquipCheck("B1");
  EXPECT_EQ(state->user.invenWeaponItems[0].level, 2);
  EXPECT_FALSE(Shown(page->objSellPop));
  EXPECT_TRUE(state->user.assembleData.weaponKeyList.empty());
}

}  // namespace
}  // namespace equipment_test
