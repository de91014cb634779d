// The tutorial's links to the weapons, bodies and wheels pages: what each driven operation
// answers (done, busy, short of something, nothing to act on, page not open) and what it did,
// and the cards the links pick for the chains.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "equipment/equip_rules.h"
#include "lobby/tutorial_links.h"
#include "tests/equipment/part_pages_fixture.h"

namespace equipment_test {
namespace {

constexpr const char* kWeapon = "WP_KMD_001";  // grade 1, start level 1
constexpr const char* kBody = "BD_KMD_01_001";
constexpr const char* kWheel = "WH_KMD_001";

class TutorialLinksTest : public PartPagesTest {
 protected:
  TutorialLinks& links() { return TutorialLinks::Current(); }
  /// Parts of kWeapon in stack `id`, with the nuts and stones making asks for (less `shortNuts`).
  void MakeableWeaponParts(std::int64_t id, std::int64_t shortNuts = 0) {
    const equip::LevelCost make = CostOf(kWeapon, 1);
    GiveParts(kWeapon, id, static_cast<int>(make.pieces));
    SetWallet(make.nuts - shortNuts, make.stones);
  }
  /// Nuts and stones for one upgrade of a kWeapon at level 1 (and its pieces in stack `stack`).
  void UpgradeableWeapon(std::int64_t id, std::int64_t stack) {
    const equip::LevelCost up = CostOf(kWeapon, 2);
    GiveWeapon(kWeapon, id, 1);
    GiveParts(kWeapon, stack, static_cast<int>(up.pieces));
    SetWallet(up.nuts, up.stones);
  }
  /// Steps until the weapons page's upgrade reaction has ended.
  void FinishWeaponReaction() {
    EXPECT_TRUE(h->RunUntil([this] { return !page->isProceeding; }, 120));
  }
  bool Selected(std::int64_t id) {
    const WeaponItem* card = page->GetSelectItem();
    return card != nullptr && card->item.id == id;
  }
};

TEST_F(TutorialLinksTest, TheBaseLinksRefuseEverything) {
  TutorialLinks none;
  EXPECT_EQ(none.WeaponBtnClick(1), ETutoResult::Refused);
  EXPECT_EQ(none.UpgradeBody(), ETutoResult::Refused);
  EXPECT_EQ(none.ShopClickGacha(4), ETutoResult::Refused);
  EXPECT_EQ(none.CloseMakingPop(), ETutoResult::Refused);
  EXPECT_EQ(none.PickWheelId(), TutorialLinks::kNoItem);
}

// Every weapons-page operation a chain drives, from the state the case sets up: what it answers,
// and that it did (or did not do) its work.
TEST_F(TutorialLinksTest, WeaponsPageOperationsAnswerHowTheyWent) {
  struct Case {
    const char* name;
    std::function<void()> given;
    std::function<ETutoResult()> act;
    ETutoResult expected;
    std::function<void()> then;
  } cases[] = {
      {"select a weapon",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->OpenPage();
       },
       [this] { return links().WeaponBtnClick(1); }, ETutoResult::Done,
       [this] { EXPECT_TRUE(Selected(1)); }},
      {"select the selected weapon again: it stays selected",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->OpenPage();
         page->WeaponBtnClick(1);
       },
       [this] { return links().WeaponBtnClick(1); }, ETutoResult::Done,
       [this] { EXPECT_TRUE(Selected(1)); }},
      {"select an id without a card",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->OpenPage();
       },
       [this] { return links().WeaponBtnClick(99); }, ETutoResult::Refused,
       [this] { EXPECT_EQ(page->GetSelectItem(), nullptr); }},
      {"make with everything in hand",
       [this] {
         MakeableWeaponParts(5);
         page->OpenPage();
         page->WeaponBtnClick(5);
       },
       [this] { return links().UpgradeWeapon(); }, ETutoResult::Done,
       [this] { EXPECT_EQ(state->user.invenWeaponItems.size(), 1u); }},
      {"make one nut short",
       [this] {
         MakeableWeaponParts(5, 1);
         page->OpenPage();
         page->WeaponBtnClick(5);
       },
       [this] { return links().UpgradeWeapon(); }, ETutoResult::Refused,
       [this] {
         EXPECT_TRUE(state->user.invenWeaponItems.empty());
         EXPECT_NE(Warning(), "");
       }},
      {"make with nothing selected", [this] { MakeableWeaponParts(5); },
       [this] { return links().UpgradeWeapon(); }, ETutoResult::Refused,
       [this] { EXPECT_TRUE(state->user.invenWeaponItems.empty()); }},
      {"upgrade", [this] { UpgradeableWeapon(1, 2); },
       [this] {
         page->OpenPage();
         page->WeaponBtnClick(1);
         return links().UpgradeWeapon();
       },
       ETutoResult::Done, [this] { EXPECT_EQ(state->user.invenWeaponItems[0].level, 2); }},
      {"upgrade again while the first one's reaction runs",
       [this] {
         UpgradeableWeapon(1, 2);
         state->user.gold *= 2;
         state->user.brandValue_KMD *= 2;
         state->user.invenWeaponPartItems[0].parts *= 2;
         page->OpenPage();
         page->WeaponBtnClick(1);
         page->UpgradeWeapon();
       },
       [this] { return links().UpgradeWeapon(); }, ETutoResult::Busy,
       [this] { EXPECT_EQ(state->user.invenWeaponItems[0].level, 2); }},
      {"select while the reaction runs",
       [this] {
         UpgradeableWeapon(1, 2);
         GiveWeapon(kWeapon, 3, 1);
         page->OpenPage();
         page->WeaponBtnClick(1);
         page->UpgradeWeapon();
       },
       [this] { return links().WeaponBtnClick(3); }, ETutoResult::Busy,
       [this] { EXPECT_FALSE(Selected(3)); }},
      {"equip", [this] { GiveWeapon(kWeapon, 1, 1); },
       [this] {
         page->OpenPage();
         page->WeaponBtnClick(1);
         return links().EquipWeapon();
       },
       ETutoResult::Done, [this] { EXPECT_TRUE(Shown(page->equipGroup->objBtns)); }},
      {"equip with nothing selected", [this] { GiveWeapon(kWeapon, 1, 1); },
       [this] { return links().EquipWeapon(); }, ETutoResult::Refused,
       [this] { EXPECT_FALSE(Shown(page->equipGroup->objBtns)); }},
      {"mount on a slot of the body",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->OpenPage();
         page->WeaponBtnClick(1);
         page->EquipWeapon();
       },
       [this] { return links().EquipWeaponSlot("B2"); }, ETutoResult::Done,
       [this] {
         const auto& slots = state->user.assembleData.weaponKeyList;
         ASSERT_EQ(slots.size(), 1u);
         EXPECT_EQ(slots[0].slotKey, "B2");
         EXPECT_EQ(slots[0].weaponData.id, 1);
       }},
      {"mount on a slot the body lacks",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->OpenPage();
         page->WeaponBtnClick(1);
         page->EquipWeapon();
       },
       [this] { return links().EquipWeaponSlot("D"); }, ETutoResult::Refused,
       [this] { EXPECT_TRUE(state->user.assembleData.weaponKeyList.empty()); }},
      {"the tool page without a selection",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->objToolEquipPage->SetActive(false);
       },
       [this] { return links().OpenWeaponToolPage(); }, ETutoResult::Refused,
       [this] { EXPECT_FALSE(Shown(page->objToolEquipPage)); }},
      {"any operation while the page is closed",
       [this] {
         GiveWeapon(kWeapon, 1, 1);
         page->OpenPage();
         page->gameObject()->SetActive(false);
       },
       [this] { return links().WeaponBtnClick(1); }, ETutoResult::Refused,
       [this] { EXPECT_FALSE(Selected(1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = state->user;
    u.invenWeaponItems.clear();
    u.invenWeaponPartItems.clear();
    u.assembleData.weaponKeyList.clear();
    page->gameObject()->SetActive(true);
    if (WarningPop* pop = WarningPop::instance.Get()) pop->gameObject()->SetActive(false);
    if (page->isProceeding) FinishWeaponReaction();
    page->EquipCheckCancel();
    page->OpenPage();
    c.given();
    EXPECT_EQ(TutoResultName(c.act()), TutoResultName(c.expected));
    c.then();
  }
}

// The weapon chain's cards: a stack that can be made before one that cannot, then the weapon
// just made wherever the inventory put it, then that weapon upgraded.
TEST_F(TutorialLinksTest, WeaponChainPicksTheMakeableStackAndTheWeaponJustMade) {
  const equip::LevelCost make = CostOf(kWeapon, 1);
  GiveWeapon(kWeapon, 1, 3);
  GiveWeapon(kWeapon, 2, 2);
  GiveParts("WP_KMD_007", 4, 1);  // first, but far too few pieces to make
  GiveParts(kWeapon, 5, static_cast<int>(make.pieces + CostOf(kWeapon, 2).pieces));
  const equip::LevelCost up = CostOf(kWeapon, 2);
  SetWallet(make.nuts + up.nuts, make.stones + up.stones);
  page->OpenPage();
  // Before any making, the made weapon falls back on the inventory's second entry.
  EXPECT_EQ(links().PickMadeWeaponId(), 2);
  ASSERT_EQ(links().PickWeaponPartsId(), 5);
  ASSERT_EQ(links().WeaponBtnClick(5), ETutoResult::Done);
  ASSERT_EQ(links().UpgradeWeapon(), ETutoResult::Done);
  ASSERT_EQ(state->user.invenWeaponItems.size(), 3u);
  const std::int64_t made = links().PickMadeWeaponId();
  EXPECT_NE(made, 1);
  EXPECT_NE(made, 2);
  // The second entry is still the old weapon: a pick by position would take the wrong one.
  EXPECT_EQ(state->user.invenWeaponItems[1].id, 2);
  ASSERT_EQ(links().WeaponBtnClick(made), ETutoResult::Done);
  EXPECT_TRUE(Selected(made));
  ASSERT_EQ(links().UpgradeWeapon(), ETutoResult::Done);
  for (const InvenItem& w : state->user.invenWeaponItems) {
    if (w.id == made) {
      EXPECT_EQ(w.level, 2);
    }
  }
  // An upgrade makes nothing: the pick stays on the weapon made.
  FinishWeaponReaction();
  EXPECT_EQ(links().PickMadeWeaponId(), made);
}

TEST_F(TutorialLinksTest, PickersFindTheEntryByCodeAndFallBackByPosition) {
  UserData& u = state->user;
  u.invenGeneralItems.clear();  // the fixture's player keeps its kit's generals
  EXPECT_EQ(links().PickWeaponPartsId(), TutorialLinks::kNoItem);
  EXPECT_EQ(links().PickBodyId("BD_KMD_03_001"), TutorialLinks::kNoItem);
  EXPECT_EQ(links().PickWheelId(), TutorialLinks::kNoItem);
  EXPECT_EQ(links().PickGeneralId("Mark"), TutorialLinks::kNoItem);
  // Nothing can be made: the first stack.
  GiveParts("WP_KMD_007", 4, 1);
  GiveParts(kWeapon, 5, 1);
  SetWallet(0, 0);
  EXPECT_EQ(links().PickWeaponPartsId(), 4);
  GivePart(Side::Bodies, kBody, 7, 1, true);
  GivePart(Side::Bodies, "BD_KMD_03_001", 8, 1, false, 3);
  EXPECT_EQ(links().PickBodyId("BD_KMD_03_001"), 8);
  GivePart(Side::Wheels, kWheel, 9, 1, true);
  GivePart(Side::Wheels, kWheel, 10, 1, true);
  EXPECT_EQ(links().PickWheelId(), 9);
  InvenItem general;
  for (auto [id, code] : {std::pair{11, "Duke"}, {12, "Rook"}, {13, "Mark"}}) {
    general.id = id;
    general.itemcode = code;
    u.invenGeneralItems.push_back(general);
  }
  EXPECT_EQ(links().PickGeneralId("Mark"), 13);
  u.invenGeneralItems.pop_back();
  EXPECT_EQ(links().PickGeneralId("Mark"), 12);
}

// The bodies and wheels pages, alike: select, make, upgrade (busy during its reaction), equip.
TEST_F(TutorialLinksTest, PartPageOperationsAnswerHowTheyWent) {
  struct Side_ {
    Side side;
    const char* code;
  } sides[] = {{Side::Bodies, kBody}, {Side::Wheels, kWheel}};
  for (const Side_& s : sides) {
    SCOPED_TRACE(s.code);
    const bool isBody = s.side == Side::Bodies;
    const auto select = [&](std::int64_t id) {
      return isBody ? links().BodyBtnClick(id) : links().WheelBtnClick(id);
    };
    const auto upgrade = [&] { return isBody ? links().UpgradeBody() : links().UpgradeWheel(); };
    const equip::LevelCost make = CostOf(s.code, 1);
    const equip::LevelCost up = CostOf(s.code, 2);
    Inventory(s.side).clear();
    GivePart(s.side, s.code, 1, 1, false, static_cast<int>(make.pieces));
    SetWallet(make.nuts - 1, make.stones);
    Page(s.side)->OpenPage();
    EXPECT_EQ(select(99), ETutoResult::Refused);
    ASSERT_EQ(select(1), ETutoResult::Done);
    EXPECT_EQ(select(1), ETutoResult::Done);  // stays selected
    EXPECT_NE(Page(s.side)->GetSelectItem(), nullptr);
    if (isBody) {
      EXPECT_EQ(links().EquipBody(), ETutoResult::Refused);  // still pieces
    }
    // One nut short: refused with the warning, nothing made.
    EXPECT_EQ(upgrade(), ETutoResult::Refused);
    EXPECT_NE(Warning(), "");
    EXPECT_FALSE(Inventory(s.side)[0].isCompleteItem);
    WarningPop::instance->gameObject()->SetActive(false);
    Inventory(s.side)[0].parts = static_cast<int>(make.pieces + up.pieces);
    SetWallet(make.nuts + up.nuts, make.stones + up.stones);
    Page(s.side)->OpenPage();
    ASSERT_EQ(select(1), ETutoResult::Done);
    ASSERT_EQ(upgrade(), ETutoResult::Done);
    EXPECT_TRUE(Inventory(s.side)[0].isCompleteItem);
    ASSERT_EQ(select(1), ETutoResult::Done);
    ASSERT_EQ(upgrade(), ETutoResult::Done);
    EXPECT_EQ(upgrade(), ETutoResult::Busy);
    EXPECT_EQ(select(1), ETutoResult::Done);  // already selected: nothing to wait for
    EXPECT_EQ(Inventory(s.side)[0].level, 2);
    FinishReaction(s.side);
    if (isBody) {
      ASSERT_EQ(select(1), ETutoResult::Done);
      EXPECT_EQ(links().EquipBody(), ETutoResult::Done);
      EXPECT_EQ(Assembly(s.side).id, 1);
    }
    Page(s.side)->gameObject()->SetActive(false);
    EXPECT_EQ(upgrade(), ETutoResult::Refused);
    Page(s.side)->gameObject()->SetActive(true);
  }
}

}  // namespace
}  // namespace equipment_test
