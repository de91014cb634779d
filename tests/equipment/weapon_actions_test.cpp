// The weapons page's actions: equip, release, upgrade, making and sale, with the rows each sends,
// the save points, the numbered warnings and the busy flag of the upgrade's reaction.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "equipment/equip_rules.h"
#include "foundation/saves/save_load_data.h"
#include "state/state_manager.h"
#include "tests/equipment/weapons_page_fixture.h"

namespace equipment_test {
namespace {

constexpr const char* kGrade1 = "WP_KMD_001";  // grade 1, start level 1
constexpr const char* kGrade3 = "WP_KMD_007";  // grade 3, start level 10

// Adds the steps the tests share. A test first gives the player items and a wallet, then calls
// OpenAndSelect, then presses a page button; after an upgrade it calls FinishReaction, because
// that action runs on over several frames. A failed ASSERT inside these helpers leaves just the
// helper, so the test itself goes on.
class WeaponActions : public WeaponsPageTest {
 protected:
  const LevelWpExp& Row(int level) {
    // Costs are looked up by the level to be reached: a weapon at level 2 pays Row(3). An ASSERT
    // needs a function returning void, so the check here is an EXPECT, and callers pass levels the
    // table holds.
    const LevelWpExp* row = services.rss->GetWeaponExpPreset(level);
    EXPECT_NE(row, nullptr) << level;
    return *row;
  }
  /// Selects card `id` after a fresh opening.
  void OpenAndSelect(std::int64_t id) {
    page->OpenPage();
    page->WeaponBtnClick(id);
    ASSERT_EQ(page->GetSelectItem(), Card(id));
  }
  /// Runs the upgrade's reaction to its end.
  void FinishReaction() {
    ASSERT_TRUE(h->RunUntil([this] { return !page->isProceeding; }, 120));
  }
};

// The rows each action sends while logged in, in order, and whether it writes the player file.
TEST_F(WeaponActions, RowsAndSavePointsOfEveryAction) {
  const LevelWpExp& up = Row(3);
  const LevelWpExp& make = Row(1);
  struct Case {
    const char* action;
    std::vector<std::string> rows;
    bool saved;
  } cases[] = {
      {"equip", {"Assemble_table B1=1"}, true},
      {"release", {"Assemble_table"}, true},
      {"upgrade (stack left)",
       {"WeaponPartItem_table update WP_KMD_001 id=2 level=1 parts=5 seen",
        "User_asset gold=0 kmd=1",
        "WeaponItem_table update WP_KMD_001 id=1 level=3 parts=0 value=7 seen"},
       true},
      {"upgrade (stack used up)",
       {"WeaponPartItem_table delete WP_KMD_001 id=2 level=1 parts=" +
            std::to_string(up.weaponParts) + " seen",
        "User_asset gold=0 kmd=0",
        "WeaponItem_table update WP_KMD_001 id=1 level=3 parts=0 value=7 seen"},
       true},
      {"making", {/* the new weapon's id: below */}, true},
      {"sale", {/* the price: below */}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const std::string action = c.action;
    // A fresh player file and record for each row.
    std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
    std::filesystem::remove(SaveLoadData::PathOf(StateManager::backupFile));
    // The previous case's recorder goes off here and a new one comes on just before the action, so
    // rows sent while the case is set up or the page is opened do not count.
    state->SetServerSync(nullptr);
    rows.clear();
    UserData& u = state->user;
    u.invenWeaponItems.clear();
    u.invenWeaponPartItems.clear();
    u.assembleData.weaponKeyList.clear();
    std::vector<std::string> expected = c.rows;
    if (action == "equip" || action == "release") {
      GiveWeapon(kGrade1, 1, 2);
      if (action == "release") Slot("B1", 1);
      SetWallet(0, 0);
      OpenAndSelect(1);
      RecordRows();
      if (action == "equip") {
        // Equipping takes two calls: this one opens the slot overlay, and EquipCheck puts the
        // weapon into the slot. The row lists the whole assembly, hence B1=1 here and a bare table
        // name after the release.
        page->EquipWeapon();
        page->EquipCheck("B1");
      } else {
        page->ReleaseWeapon();  // the selection lit the slot's button
      }
    } else if (action.starts_with("upgrade")) {
      GiveWeapon(kGrade1, 1, 2).value = 7;  // the owned entry's value reaches its row
      const bool left = action == "upgrade (stack left)";
      // With 5 parts over, the stack is updated to parts=5; with none over it is deleted, and the
      // delete row still carries the full count from before the payment.
      GiveParts(kGrade1, 2, up.weaponParts + (left ? 5 : 0));
      // Gold pays nutValue and KMD pays brandValue; the one spare KMD of the first case gives
      // gold=0 kmd=1, against kmd=0 in the second.
      SetWallet(up.nutValue, up.brandValue + (left ? 1 : 0));
      OpenAndSelect(1);
      RecordRows();
      page->UpgradeWeapon();
      FinishReaction();
    } else if (action == "making") {
      GiveParts(kGrade1, 2, make.weaponParts + 3);
      SetWallet(make.nutValue + 10, make.brandValue);
      OpenAndSelect(2);
      RecordRows();
      // The same call makes a weapon because a part stack is selected. Nothing has to be waited
      // for, and unlike the upgrade it sends the weapon's row before the wallet's.
      page->UpgradeWeapon();
      ASSERT_EQ(u.invenWeaponItems.size(), 1u);
      const std::string id = std::to_string(u.invenWeaponItems[0].id);
      expected = {"WeaponPartItem_table update WP_KMD_001 id=2 level=1 parts=3 seen",
                  "WeaponItem_table insert WP_KMD_001 id=" + id + " level=1 parts=0",
                  "User_asset gold=10 kmd=0"};
    } else {
      GiveWeapon(kGrade1, 1, 1);
      SetWallet(0, 0);
      OpenAndSelect(1);
      RecordRows();
      page->SellPopUpBtn();
      page->SellBtn();
      expected = {"User_asset gold=" + std::to_string(Row(1).sellPrice) + " kmd=0",
                  "WeaponItem_table delete WP_KMD_001 id=1 level=1 parts=0 seen"};
    }
    EXPECT_EQ(rows, expected);
    // The player file was removed at the start, so its presence means that this case wrote it. The
    // sale expects none, which also shows that opening and selecting write none.
    EXPECT_EQ(Saved().has_value(), c.saved);
    EXPECT_EQ(Warning(), "");
  }
}

// Runs the refusals from one base, a level 2 weapon with id 1 and a part stack with id 2, and
// changes just what the case is about. Too little gold and no stack lead to the same upgrade key.
TEST_F(WeaponActions, WarningsOfRefusedActions) {
  const LevelWpExp& up = Row(3);
  struct Case {
    const char* what;
    std::string key;
  } cases[] = {
      {"sell equipped", "WarningDesc_Equip"},   {"sell parts", "WarningDesc_Material"},
      {"upgrade short", "WarningDesc_Upgrade"}, {"upgrade no stack", "WarningDesc_Upgrade"},
      {"making short", "WarningDesc_Make"},     {"sell linked", "WarningDesc_ToolEquip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    UserData& u = state->user;
    u.invenWeaponItems.clear();
    u.invenWeaponPartItems.clear();
    u.assembleData.weaponKeyList.clear();
    // Closed between cases, since a pop-up left open by the last one could pass for this case's
    // warning.
    WarningPop::instance->CloseWarningPop();
    InvenItem& weapon = GiveWeapon(kGrade1, 1, 2);
    if (what == "sell linked") {
      weapon.isLinkTool = true;
      weapon.linkTools[0] = 77;
    }
    if (what != "upgrade no stack") GiveParts(kGrade1, 2, up.weaponParts);
    if (what == "sell equipped") Slot("C", 1);
    SetWallet(what == "upgrade short" || what == "making short" ? 0 : up.nutValue, 100);
    const UserData before = u;
    OpenAndSelect(what == "sell parts" || what == "making short" ? 2 : 1);
    if (what.starts_with("sell"))
      page->SellPopUpBtn();
    else
      page->UpgradeWeapon();
    EXPECT_EQ(Warning(), c.key);
    EXPECT_FALSE(page->isProceeding);
    EXPECT_FALSE(Shown(page->objSellPop));
    EXPECT_EQ(u.gold, before.gold);
    EXPECT_EQ(u.invenWeaponItems, before.invenWeaponItems);
    EXPECT_EQ(u.invenWeaponPartItems, before.invenWeaponPartItems);
  }
}

// Checks the edge of the cost: owning exactly the price is enough, and a stack that reaches zero
// is removed, not kept with parts=0.
TEST_F(WeaponActions, ExactAmountsUpgradeAndLeaveNothing) {
  const LevelWpExp& up = Row(3);
  GiveWeapon(kGrade1, 1, 2);
  GiveParts(kGrade1, 2, up.weaponParts);
  SetWallet(up.nutValue, up.brandValue);
  OpenAndSelect(1);
  EXPECT_FALSE(Shown(Card(1)->objUpIcon));  // the arrow wants more stones than the cost
  page->UpgradeWeapon();
  FinishReaction();
  const UserData& u = state->user;
  EXPECT_EQ(u.gold, 0);
  EXPECT_EQ(u.brandValue_KMD, 0);
  EXPECT_TRUE(u.invenWeaponPartItems.empty());
  EXPECT_EQ(u.invenWeaponItems[0].level, 3);
  EXPECT_EQ(Warning(), "");
}

// The account level caps the weapon level: at account level 3 a weapon may go from 2 to 3, and the
// next press is refused. That no warning appears tells the cap apart from a shortage.
TEST_F(WeaponActions, OneBelowTheAccountLevelUpgradesOnceThenIsRefusedSilently) {
  GiveWeapon(kGrade1, 1, 2);
  GiveParts(kGrade1, 2, 500);
  SetWallet(1'000'000, 1000, /*accountLevel=*/3);
  OpenAndSelect(1);
  EXPECT_TRUE(ActionShown());
  page->UpgradeWeapon();
  FinishReaction();
  EXPECT_EQ(state->user.invenWeaponItems[0].level, 3);
  // The end of the reaction drops the selection, so the weapon is picked again; otherwise the
  // hidden button would prove nothing about the cap.
  page->WeaponBtnClick(1);
  EXPECT_FALSE(ActionShown());
  const std::int64_t gold = state->user.gold;
  page->UpgradeWeapon();
  EXPECT_EQ(state->user.invenWeaponItems[0].level, 3);
  EXPECT_EQ(state->user.gold, gold);
  EXPECT_EQ(Warning(), "");
  EXPECT_FALSE(page->isProceeding);
}

TEST_F(WeaponActions, SecondPressInsideTheReactionChangesNothing) {
  h->SetFrameSeconds(0.1);
  const LevelWpExp& up = Row(3);
  GiveWeapon(kGrade1, 1, 2);
  // Three times the cost, so parts are left over and a blocked second press is down to the busy
  // flag, not to an emptied stack.
  GiveParts(kGrade1, 2, up.weaponParts * 3);
  SetWallet(1'000'000, 1000);
  OpenAndSelect(1);
  page->UpgradeWeapon();
  ASSERT_TRUE(page->isProceeding);
  EXPECT_TRUE(Shown(Card(1)->objUpgradeParticle));
  const UserData after = state->user;
  // 0.7 s at 0.1 s a frame, the routine's frame of start included: busy all along.
  for (int frame = 0; frame < 7; ++frame) {
    SCOPED_TRACE(frame);
    page->UpgradeWeapon();
    page->WeaponBtnClick(1);
    page->SellPopUpBtn();
    EXPECT_TRUE(page->isProceeding);
    h->Step();
  }
  EXPECT_EQ(state->user.gold, after.gold);
  EXPECT_EQ(state->user.invenWeaponItems, after.invenWeaponItems);
  EXPECT_EQ(state->user.invenWeaponPartItems, after.invenWeaponPartItems);
  h->Step(2);  // the grid rebuilt, then one more frame
  EXPECT_FALSE(page->isProceeding);
  EXPECT_EQ(state->user.invenWeaponItems[0].level, 3);
  EXPECT_EQ(page->GetSelectItem(), nullptr);
  EXPECT_FALSE(ActionShown());
}

// Traces one replacement: the slots B1=1, C=2 become C=2, B1=3, because the old B1 entry is taken
// out and the new one is added at the end.
TEST_F(WeaponActions, EquipReplacesTheSlotsWeaponAndAppends) {
  GiveWeapon(kGrade1, 1, 5);
  GiveWeapon(kGrade1, 2, 4);
  GiveWeapon(kGrade1, 3, 3);
  Slot("B1", 1);
  Slot("C", 2);
  SetWallet(0, 0);
  OpenAndSelect(3);
  page->EquipWeapon();
  EXPECT_FALSE(Shown(lobby->objLeftSideBar));
  EXPECT_TRUE(Shown(page->equipGroup->objBtns));
  page->EquipCheck("D");  // the body lacks it: nothing, the overlay stays
  EXPECT_TRUE(Shown(page->equipGroup->objBtns));
  page->EquipCheck("B1");
  const auto& slots = state->user.assembleData.weaponKeyList;
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].slotKey, "C");
  EXPECT_EQ(slots[1].slotKey, "B1");
  EXPECT_EQ(slots[1].weaponData.id, 3);
  EXPECT_EQ(slots[1].weaponData.level, 3);
  EXPECT_FALSE(Shown(Card(1)->objEquipMark));  // listed again as unequipped
  EXPECT_TRUE(Shown(Card(3)->objEquipMark));
  EXPECT_TRUE(Shown(lobby->objLeftSideBar));
  EXPECT_FALSE(Shown(page->equipGroup->objBtns));
  EXPECT_EQ(page->GetSelectItem(), nullptr);
}

// Equipping an equipped weapon moves it: B1=1 turns into B2=1, with one entry in the list, so one
// weapon cannot fill two slots.
TEST_F(WeaponActions, AWeaponSitsInOneSlotOnly) {
  // The tutorial's equip into "B2" may come with an equipped weapon selected.
  GiveWeapon(kGrade1, 1, 2);
  Slot("B1", 1);
  SetWallet(0, 0);
  OpenAndSelect(1);
  page->EquipCheck("B2");
  const auto& slots = state->user.assembleData.weaponKeyList;
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].slotKey, "B2");
  // Without a selection nothing is equipped.
  page->EquipWeapon();
  // The equip above dropped the selection, so neither call has a weapon to work on and the overlay
  // stays closed.
  page->EquipCheck("C");
  EXPECT_EQ(slots.size(), 1u);
  EXPECT_FALSE(Shown(page->equipGroup->objBtns));
}

// The slot to release comes from the lit button, not from a search for the weapon. That is why a
// button lit by hand can make the release do nothing.
TEST_F(WeaponActions, ReleaseTakesTheLitSlotAndKeepsALitSlotTheBodyLacks) {
  GiveWeapon(kGrade1, 1, 2);
  Slot("C", 1);
  SetWallet(0, 0);
  OpenAndSelect(1);
  // The group reports the button's full name, while EquipCheck, ManualSelectButton and the slot
  // list use the bare key, such as C.
  EXPECT_EQ(page->selecterGroup->GetSelectKey(), "WeaponSlot_C");
  page->ReleaseWeapon();
  EXPECT_TRUE(state->user.assembleData.weaponKeyList.empty());
  EXPECT_EQ(page->selecterGroup->GetSelectKey(), "");
  // A lit button of a slot the body lacks: nothing happens, it stays lit.
  Slot("C", 1);
  page->WeaponBtnClick(1);
  page->selecterGroup->ManualSelectButton("D");
  page->ReleaseWeapon();
  EXPECT_EQ(state->user.assembleData.weaponKeyList.size(), 1u);
  EXPECT_EQ(page->selecterGroup->GetSelectKey(), "WeaponSlot_D");
}

// This weapon starts at level 10, so the cost row is Row(10) and an account level of 10 is just
// enough. The second half tries again at 9 and is refused.
TEST_F(WeaponActions, MakingWithExactPartsRemovesTheStackAndAddsANewWeapon) {
  const LevelWpExp& make = Row(10);
  GiveParts(kGrade3, 5, make.weaponParts, 10);
  SetWallet(make.nutValue, make.brandValue, 10);
  OpenAndSelect(5);
  page->UpgradeWeapon();
  const UserData& u = state->user;
  EXPECT_TRUE(u.invenWeaponPartItems.empty());
  ASSERT_EQ(u.invenWeaponItems.size(), 1u);
  EXPECT_EQ(u.invenWeaponItems[0].itemcode, kGrade3);
  EXPECT_EQ(u.invenWeaponItems[0].level, 10);
  EXPECT_NE(u.invenWeaponItems[0].id, 5);
  EXPECT_FALSE(u.invenWeaponItems[0].isNewCheck);
  EXPECT_EQ(u.gold, 0);
  EXPECT_FALSE(page->isProceeding);
  EXPECT_FALSE(ActionShown());
  ASSERT_NE(Card(u.invenWeaponItems[0].id), nullptr);
  EXPECT_TRUE(Shown(Card(u.invenWeaponItems[0].id)->objNewCardFrame));
  // Above the account level making is refused without a warning.
  GiveParts(kGrade3, 6, 500, 10);
  SetWallet(make.nutValue, make.brandValue, 9);
  OpenAndSelect(6);
  page->UpgradeWeapon();
  EXPECT_EQ(u.invenWeaponItems.size(), 1u);
  EXPECT_EQ(Warning(), "");
}

TEST_F(WeaponActions, SaleOfAGrade3WeaponPaysTheRowPriceTimesTheGrade) {
  // Pins the table's price so that the figures below hold: 100 for level 1 times grade 3 gives
  // 300, in the pop-up and in the wallet.
  ASSERT_EQ(Row(1).sellPrice, 100);
  GiveWeapon(kGrade3, 1, 1);
  SetWallet(0, 0);
  OpenAndSelect(1);
  page->SellPopUpBtn();
  EXPECT_TRUE(Shown(page->objSellPop));
  EXPECT_EQ(page->uiSellPrice->text, "300");
  EXPECT_EQ(page->uiSellItemName->text, page->uiItemName->text);
  page->SellBtn();
  EXPECT_EQ(state->user.gold, 300);
  EXPECT_TRUE(state->user.invenWeaponItems.empty());
  EXPECT_EQ(Card(1), nullptr);
  EXPECT_FALSE(Shown(page->objSellPop));
  EXPECT_EQ(page->GetSelectItem(), nullptr);
}

}  // namespace
}  // namespace equipment_test

namespace equipment_test {
namespace {

// The lobby tutorial drives the page through `instance` by list positions as the page sorted
// them: make from the first part stack, select the second weapon, equip it into "B2".
TEST_F(WeaponActions, TheTutorialsStepsThroughInstance) {
  const LevelWpExp& make = Row(1);
  // Levels 3 and 2 let the made weapon, at level 1, sort behind both, which keeps weapon 2 at
  // index 1.
  GiveWeapon(kGrade1, 1, 3);
  GiveWeapon(kGrade1, 2, 2);
  Slot("C", 1);
  GiveParts(kGrade1, 9, make.weaponParts);
  SetWallet(make.nutValue, make.brandValue);
  page->OpenPage();
  WeaponsPage* tutorial = WeaponsPage::instance.Get();
  ASSERT_EQ(tutorial, page);
  EXPECT_EQ(tutorial->FirstSelectEquipItemID(), 1);
  tutorial->WeaponBtnClick(state->user.invenWeaponPartItems[0].id);
  tutorial->UpgradeWeapon();
  ASSERT_EQ(state->user.invenWeaponItems.size(), 3u);
  // The new weapon (level 1) sorts last: the second entry is still weapon 2.
  ASSERT_EQ(state->user.invenWeaponItems[1].id, 2);
  tutorial->WeaponBtnClick(state->user.invenWeaponItems[1].id);
  tutorial->EquipWeapon();
  // Goes through the overlay group instead of the page's EquipCheck and must end in the same slot
  // change: C=1 becomes C=1, B2=2.
  tutorial->equipGroup->EquipCheckRoutine("B2");
  const auto& slots = state->user.assembleData.weaponKeyList;
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[1].slotKey, "B2");
  EXPECT_EQ(slots[1].weaponData.id, 2);
  // The tutorial equips again with the weapon still selected elsewhere: one slot still.
  tutorial->WeaponBtnClick(1);
  // Two entries give way at once: weapon 1 leaves C and weapon 2 is pushed out of B2, so a single
  // B2=1 remains.
  tutorial->equipGroup->EquipCheckRoutine("B2");
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].weaponData.id, 1);
}

}  // namespace
}  // namespace equipment_test
