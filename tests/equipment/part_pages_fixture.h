/*
 * Builds a bodies page and a wheels page by hand, drives them by calling their click, upgrade and
 * equip methods directly, and reads back what their cards and texts show. SetUp empties the part
 * inventories, fills the lobby's fields, then builds both pages and enters them in the page list.
 * A test next puts parts into the player's record, acts on a page, and looks at the result. The
 * record helpers write to `state->user` and call nothing on the page, so they belong before the
 * page step that has to see them.
 */
#pragma once
// The bodies and wheels pages built in code beside the weapons page of its fixture (the lobby
// controller with its preview body, the warning pop-up, the floating-number templates), all
// three registered in the lobby's page list; the player holds only what each test gives, and
// `Side` says which of the two part pages a test drives, so that one table of cases runs on
// both.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "equipment/bodies_page.h"
#include "equipment/body_item.h"
#include "equipment/equip_rules.h"
#include "equipment/part_page.h"
#include "equipment/wheel_item.h"
#include "equipment/wheels_page.h"
#include "foundation/text/localized_text.h"
#include "tests/equipment/weapons_page_fixture.h"

namespace equipment_test {

/// A body or wheel card template as the card templates carry it (five grade badges).
template <class Card>
kx::GameObject* MakePartCardTemplate(kx::GameObject* parent, const std::string& name) {
  kx::GameObject* root = Child(parent, name);
  root->AddComponent<kx::Image>();
  auto* card = root->AddComponent<Card>();
  card->uiBtn = root->AddComponent<kx::Button>();
  card->objSelectMark = Child(root, "Select");
  card->objEquipMark = Child(root, "Equip");
  card->uiItemImage = Child(root, "Icon")->AddComponent<kx::Image>();
  card->uiLevel = TextChild(root, "Level");
  card->uiCP = TextChild(root, "CP");
  card->frame = Child(root, "Frame")->AddComponent<kx::Image>();
  card->uiStarFrame = Child(root, "Badges")->AddComponent<kx::Image>();
  // Badges are appended in ascending order, so the index in objGrade matches the name: objGrade[0]
  // is "Grade0" and objGrade[4] is "Grade4".
  for (int g = 0; g < 5; ++g)
    card->objGrade.emplace_back(
        Child(card->uiStarFrame->gameObject(), "Grade" + std::to_string(g)));
  // The first element spells out std::pair to fix the list's type, which lets the rest be bare
  // braces. Each pass writes through a pointer to member: "KMD" sets frame_KMD to
  // "UI/Equipment/Frame_KMD".
  for (auto [field, brand] : {std::pair{&Card::frame_KMD, "KMD"},
                              {&Card::frame_IMT, "IMT"},
                              {&Card::frame_288, "288"},
                              {&Card::frame_SVH, "SVH"},
                              {&Card::frame_NotComplete, "NotComplete"}})
    card->*field = std::string("UI/Equipment/Frame_") + brand;
  card->objStatusBtn = ButtonChild(root, "StatusBtn");
  card->objBlackFrame = Child(root, "Black");
  card->objUpgradeParticle = Child(root, "Particle");
  card->objNewCardFrame = Child(root, "NewCard");
  card->objUpIcon = Child(root, "UpIcon");
  // `card` has a type that depends on Card, so the `template` keyword is needed for the `<` to be
  // read as a template argument list. Calls on `root` do without it.
  card->objUpIcon->template AddComponent<kx::Image>();
  card->objUpgradeParticle->SetActive(false);
  card->objNewCardFrame->SetActive(false);
  card->objUpIcon->SetActive(false);
  // Only the branch for this Card is compiled, so each may name fields of its own card type alone.
  // Any type other than BodyItem takes the wheel branch. Both kinds call their stat texts Value1
  // and Value2.
  if constexpr (std::is_same_v<Card, BodyItem>) {
    card->objBodySetBtn = ButtonChild(root, "SetBtn");
    card->hpText = TextChild(root, "Value1");
    card->defText = TextChild(root, "Value2");
  } else {
    card->objWheelSetBtn = ButtonChild(root, "SetBtn");
    card->moveSpeedText = TextChild(root, "Value1");
    card->RotationSpeedText = TextChild(root, "Value2");
  }
  return root;
}

// The helpers below compare with Bodies and treat any other value as Wheels, so a third side would
// drive the wheels page without a compile error.
enum class Side { Bodies, Wheels };

class PartPagesTest : public WeaponsPageTest {
 protected:
  void SetUp() override {
    WeaponsPageTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so this check stops the
    // code below from using `state` and `lobby` after a failed setup.
    if (HasFatalFailure()) return;
    UserData& u = state->user;
    u.invenBodyItems.clear();
    u.invenWheelItems.clear();
    u.invenToolItems.clear();
    // The starter body and wheel stay in the assembly (the total CP needs a body); their
    // inventory entries are gone, so no card is equipped until a test equips one.
    // The explainers have their own test.
    u.firstExample.bd_FirstPiece = u.firstExample.wh_FirstPiece = true;
    lobby->objBodyDot = Child(lobby->gameObject(), "BodyDot");
    lobby->objWheelDot = Child(lobby->gameObject(), "WheelDot");
    // The lobby's image paths are set before the builders run, because each builder ends by
    // activating its page.
    lobby->imgKMD = "UI/Equipment/Emblem_KMD";
    lobby->imgTire = "UI/Equipment/WheelType_Tire";
    lobby->imgRail = "UI/Equipment/WheelType_Rail";
    lobby->imgLeg = "UI/Equipment/WheelType_Leg";
    bodies = BuildBodies();
    wheels = BuildWheels();
    lobby->dicPageList["WeaponsPage"] = page;
    // The same key appears as the page object's name, in the page's `key` field and here; change
    // all three together.
    lobby->dicPageList["BodiesPage"] = bodies;
    lobby->dicPageList["WheelsPage"] = wheels;
  }

  /// The shared fields of either page.
  kx::GameObject* BuildShared(PartPage* p, const std::string& key) {
    kx::GameObject* root = p->gameObject();
    p->key = key;
    kx::GameObject* grid = Child(root, "Cards");
    grid->AddComponent<kx::GridLayoutGroup>();
    p->contentsLayout = grid;
    p->objLimitFrame = Child(root, "LimitFrame");
    p->uiLimitLevel = TextChild(p->objLimitFrame.Get(), "LimitLevel");
    p->objActionBtn = ButtonChild(root, "ActionBtn");
    p->objMaterialFrame = Child(root, "MaterialFrame");
    // The label hangs below the action button, so hiding the button hides it too. LocalizedText
    // goes on the object that already carries the text.
    p->upgradeText =
        TextChild(p->objActionBtn.Get(), "Label")->gameObject()->AddComponent<LocalizedText>();
    p->uiButton = p->objActionBtn->GetComponent<kx::Image>();
    p->uiPriceNut = TextChild(root, "PriceNut");
    p->uiPriceStone = TextChild(root, "PriceStone");
    p->uiPricePiece = TextChild(root, "PricePiece");
    p->uiNameText = TextChild(root, "ItemName");
    p->uiStoneSprite = Child(root, "StoneIcon")->AddComponent<kx::Image>();
    p->uiTotalCP = TextChild(root, "TotalCP");
    p->objToolEquipPage = Child(root, "ToolEquipPage");
    p->objToolEquipPage->SetActive(false);
    p->objBrandPopup = Child(root, "BrandPopup");
    p->objBrandPopup->SetActive(false);
    p->brandText = TextChild(root, "BrandText")->gameObject()->AddComponent<LocalizedText>();
    p->brandImage = Child(root, "BrandImage")->AddComponent<kx::Image>();
    kx::GameObject* templates = Child(root, "Templates");
    // Hiding this parent keeps the card templates below it out of view. MakePartCardTemplate
    // leaves the card root's own active flag alone.
    templates->SetActive(false);
    return templates;
  }

  BodiesPage* BuildBodies() {
    kx::GameObject* root = Child(lobby->gameObject(), "BodiesPage");
    // The page stays inactive until its fields are filled and is switched on at the end, so it
    // never becomes active with half of its references missing.
    root->SetActive(false);
    auto* p = root->AddComponent<BodiesPage>();
    kx::GameObject* templates = BuildShared(p, "BodiesPage");
    p->objBodyItem = MakePartCardTemplate<BodyItem>(templates, "BodyItem");
    p->objBodyPartItem = MakePartCardTemplate<BodyItem>(templates, "BodyPartItem");
    p->objBodyEquipPage = Child(root, "EquipPage");
    kx::GameObject* slots = Child(root, "ToolSlots");
    const char* names[] = {"Engine", "Shield", "Trans", "Collecter"};
    // Three parallel arrays share the index k, and the last two hold addresses of the page's
    // fields so the loop can assign through them. For k = 1, the "Shield" slot's marker goes to
    // objShield and its icon to uiShield. A new slot needs an entry in each array and a higher
    // loop limit.
    kx::Ref<kx::GameObject>* markers[] = {&p->objEngine, &p->objShield, &p->objTrans,
                                          &p->objCollecter};
    kx::Ref<kx::Image>* icons[] = {&p->uiEngine, &p->uiShield, &p->uiTrans, &p->uiCollecter};
    for (int k = 0; k < 4; ++k) {
      kx::GameObject* slot = Child(slots, names[k]);
      *markers[k] = Child(slot, "Marker");
      *icons[k] = Child(slot, "Icon")->AddComponent<kx::Image>();
    }
    root->SetActive(true);
    return p;
  }

  WheelsPage* BuildWheels() {
    kx::GameObject* root = Child(lobby->gameObject(), "WheelsPage");
    root->SetActive(false);
    auto* p = root->AddComponent<WheelsPage>();
    kx::GameObject* templates = BuildShared(p, "WheelsPage");
    p->objWheelItem = MakePartCardTemplate<WheelItem>(templates, "WheelItem");
    p->objWheelPartItem = MakePartCardTemplate<WheelItem>(templates, "WheelPartItem");
    p->objWheelEquipPage = Child(root, "EquipPage");
    p->objToolImg = Child(root, "ToolImg");
    // The image sits on objToolImg itself, so one active flag covers both fields.
    p->uiToolImg = p->objToolImg->AddComponent<kx::Image>();
    p->objToolText = Child(root, "ToolText");
    p->objWheelPopup = Child(root, "WheelPopup");
    p->objWheelPopup->SetActive(false);
    p->WheelText = TextChild(root, "WheelText")->gameObject()->AddComponent<LocalizedText>();
    p->wheelImage = Child(root, "WheelImage")->AddComponent<kx::Image>();
    p->imgGear = "UI/Equipment/Tool_Gear";
    p->imgRoller = "UI/Equipment/Tool_Roller";
    p->imgHydraulic = "UI/Equipment/Tool_Hydraulic";
    root->SetActive(true);
    return p;
  }

  // --- the side a test drives ---------------------------------------------------------------
  PartPage* Page(Side side) const {
    // The two page pointers have no common type for the conditional operator; casting one to
    // PartPage* lets the other convert.
    return side == Side::Bodies ? static_cast<PartPage*>(bodies) : wheels;
  }
  std::vector<InvenItem>& Inventory(Side side) {
    return side == Side::Bodies ? state->user.invenBodyItems : state->user.invenWheelItems;
  }
  EquipData& Assembly(Side side) {
    return side == Side::Bodies ? state->user.assembleData.bodyData
                                : state->user.assembleData.wheelData;
  }
  // Returns a reference into the inventory vector. A later GivePart for the same side may
  // reallocate it, so keep the id rather than the reference when adding several parts.
  InvenItem& GivePart(Side side, const std::string& code, std::int64_t id, int level, bool complete,
                      int parts = 0) {
    InvenItem e = Entry(code, id, level, true);
    e.isCompleteItem = complete;
    e.parts = parts;
    return Inventory(side).emplace_back(e);
  }
  // Copies key, id and level into the assembly record without going through the page, unlike
  // Equip. A later change to `entry` does not reach the record.
  void EquipInRecord(Side side, const InvenItem& entry) {
    EquipData& d = Assembly(side);
    d.key = entry.itemcode;
    d.id = entry.id;
    d.level = entry.level;
  }
  void Click(Side side, std::int64_t id) {
    if (side == Side::Bodies)
      bodies->BodyBtnClick(id);
    else
      wheels->WheelBtnClick(id);
  }
  void Upgrade(Side side) {
    if (side == Side::Bodies)
      bodies->UpgradeBody();
    else
      wheels->UpgradeWheel();
  }
  void Equip(Side side) {
    if (side == Side::Bodies)
      bodies->EquipBody();
    else
      wheels->EquipWheel();
  }
  // Gives null when the page has no card for the id, so a test can check that a card is absent.
  ItemBase* PartCard(Side side, std::int64_t id) {
    const auto& cards = Page(side)->dicItems;
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : it->second.Get();
  }
  /// The card's up arrow (the two card kinds keep it under the same name).
  bool UpIconShown(Side side, std::int64_t id) {
    // Casting a null card yields null, so a missing card also answers false. Check PartCard first
    // where a test must tell a hidden arrow from a missing card.
    ItemBase* card = PartCard(side, id);
    if (auto* b = dynamic_cast<BodyItem*>(card)) return Shown(b->objUpIcon);
    if (auto* w = dynamic_cast<WheelItem*>(card)) return Shown(w->objUpIcon);
    return false;
  }
  // True only with both parts shown; false does not mean that both are hidden.
  bool PartActionShown(Side side) const {
    return Shown(Page(side)->objActionBtn) && Shown(Page(side)->objMaterialFrame);
  }
  /// The cost of reaching `level` in the code's level table.
  equip::LevelCost CostOf(const std::string& code, int level) {
    const std::optional<equip::LevelCost> cost = equip::LevelRow(*services.rss, code, level);
    // EXPECT is used because ASSERT cannot return from a function with a return value. A missing
    // row fails the test, and the caller goes on with a default LevelCost.
    EXPECT_TRUE(cost.has_value()) << code << " " << level;
    return cost.value_or(equip::LevelCost{});
  }
  /// The floating numbers under a page's total CP text, by their text.
  static std::vector<std::string> FloatingOn(const PartPage* p) {
    std::vector<std::string> out;
    for (NumText* n : p->uiTotalCP->gameObject()->GetComponentsInChildren<NumText>(true))
      out.push_back(n->uiNum->text);
    return out;
  }
  /// Steps until the page's upgrade reaction has ended.
  void FinishReaction(Side side) {
    PartPage* p = Page(side);
    // With no reaction running the condition already holds, so this passes without showing that an
    // upgrade took place. A reaction that outlasts the limit of 100 fails the test without ending
    // it.
    EXPECT_TRUE(h->RunUntil([p] { return !p->isProceeding; }, 100));
  }

  // Both stay null when SetUp stops early. The page objects hang below the lobby's object, and the
  // fixture does not delete them.
  BodiesPage* bodies = nullptr;
  WheelsPage* wheels = nullptr;
};

}  // namespace equipment_test
