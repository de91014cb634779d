// The item cards on their shipped templates: what each fill shows, the frames, the status face,
// the fitting to a grid cell, the grade marks and the marks, with the tables behind them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "equipment/body_item.h"
#include "equipment/equip_rules.h"
#include "equipment/general_item.h"
#include "equipment/item_base.h"
#include "equipment/tool_item.h"
#include "equipment/weapon_item.h"
#include "equipment/wheel_item.h"
#include "foundation/tables/resource_manager.h"
#include "tests/lobby/lobby_page_fixture.h"

namespace {

// The Part templates are for entries still in pieces, yet they carry the same component class as
// the finished card: Make<WeaponItem> is used with both kWeapon and kWeaponPart. What differs is
// the prefab and the entry's isCompleteItem, not the C++ type.
const char* const kWeapon = "UI/Equipment/WeaponItem";
const char* const kWeaponPart = "UI/Equipment/WeaponPartItem";
const char* const kBody = "UI/Equipment/BodyItem";
const char* const kBodyPart = "UI/Equipment/BodyPartItem";
const char* const kWheel = "UI/Equipment/WheelItem";
const char* const kWheelPart = "UI/Equipment/WheelPartItem";
const char* const kGeneral = "UI/Equipment/GeneralItem";
const char* const kTool = "UI/Equipment/ToolItem";

// The id needs 64-bit storage: cut to 32 bits it would become 77, and as a double it would lose
// the 77. An incomplete entry gets 3 pieces, a complete one 0. Fields not set here keep
// InvenItem's defaults, so tests set exp, isLinkTool and the like themselves.
InvenItem Entry(const std::string& code, int level, bool complete = true) {
  InvenItem item;
  item.id = (std::int64_t{1} << 62) + 77;
  item.itemcode = code;
  item.level = level;
  item.isCompleteItem = complete;
  item.parts = complete ? 0 : 3;
  return item;
}

// A null reference counts as not shown, so EXPECT_FALSE(Shown(x)) also passes when the template
// has no such object. Only the object's own activeSelf is asked; no parent is looked at here.
bool Shown(const kx::Ref<kx::GameObject>& object) {
  return object && object->activeSelf();
}
// For components such as labels and images, which are shown or hidden through the object they sit
// on. A Ref<GameObject> still goes to the plain function above, because a non-template overload
// wins over an equally good template.
template <class C>
bool Shown(const kx::Ref<C>& part) {
  return part && part->gameObject()->activeSelf();
}

/// The badges shown, as grades.
std::vector<int> ShownBadges(const std::vector<kx::Ref<kx::GameObject>>& badges) {
  // Index 0 is grade 1. Returning the whole list rather than the first hit lets a comparison with
  // {grade} also prove that no other badge is lit. The entries are dereferenced unchecked, so the
  // list must hold no null.
  std::vector<int> out;
  for (std::size_t i = 0; i < badges.size(); ++i)
    if (badges[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
  return out;
}

// One character per star, '*' for active and '.' for hidden, so a single string comparison checks
// the positions and the length of the row as well as the count.
std::string Stars(const std::vector<kx::Ref<kx::GameObject>>& row) {
  std::string out;
  for (const auto& star : row) out += star->activeSelf() ? '*' : '.';
  return out;
}

class ItemCards : public lobby_test::LobbyPageTest {
 public:  // the edge-case rows call these through the fixture
  // Uses EXPECT and a null return because gtest's ASSERT macros work only in functions returning
  // void. The tests use the result without a check, so the prefab must exist and carry the
  // component on its root object.
  template <class Card>
  Card* Make(const char* prefab) {
    kx::GameObject* obj = kx::Object::Instantiate(prefab);
    EXPECT_NE(obj, nullptr) << prefab;
    if (obj == nullptr) return nullptr;
    auto* card = obj->GetComponent<Card>();
    EXPECT_NE(card, nullptr) << prefab;
    return card;
  }

  const ResourceManager& rss() const { return *services.rss; }
  // Tests ask for the cap instead of writing a number, so a change in the shipped tables moves the
  // expected level along with the card's.
  int Cap(const std::string& code) const { return equip::CapLevel(rss(), code); }
  /// The first weapon code of that type in the shipped tables.
  std::string WeaponOfType(EWeaponType type) const {
    // The display list supplies the codes, but the type is stored in the separate weapon data row,
    // hence the second lookup for each code.
    for (const auto& [code, info] : rss().weaponInfo.dicWeaponList)
      if (rss().GetWeaponData(code).eWeaponType == type) return code;
    // Marks the test as failed without stopping it; the caller goes on with an empty code.
    ADD_FAILURE() << "no weapon of type " << static_cast<int>(type);
    return {};
  }
};

// The behaviours the cards are known for, one row each.
TEST_F(ItemCards, EdgeCases) {
  // Each row's lambda captures nothing and gets the running fixture as its argument, which is why
  // the helpers it calls have to be public.
  struct Case {
    const char* what;
    std::function<void(ItemCards&)> run;
  };
  const Case cases[] = {
      {"a weapon at start + 5 x grade reads lv.Max, one below its level",
       [](ItemCards& t) {
         // The same card is filled twice, so the second half also shows that "lv.Max" is replaced
         // by a number once the level is one below the cap.
         auto* card = t.Make<WeaponItem>(kWeapon);
         const int cap = t.Cap("WP_KMD_011");
         card->SetItem(Entry("WP_KMD_011", cap));
         card->SetLevel();
         EXPECT_EQ(card->uiLevel->text, "lv.Max");
         card->SetItem(Entry("WP_KMD_011", cap - 1));
         card->SetLevel();
         EXPECT_EQ(card->uiLevel->text, "lv." + std::to_string(cap - 1));
       }},
      {"a tool at level 59 reads lvMax",
       [](ItemCards& t) {
         auto* card = t.Make<ToolItem>(kTool);
         // The entry goes in first: the string overload is given picture, name and brand but no
         // level, so the label it writes depends on the entry already held. Tools and generals
         // spell the top label "lvMax", without the dot that weapons, bodies and wheels use.
         card->SetItem(Entry("TO_WP_001", 59));
         card->SetItem(std::string("ToolItem\\x"), "name", "none");
         EXPECT_EQ(card->uiLevel->text, "lvMax");
       }},
      {"a general at level 59 reads lvMax",
       [](ItemCards& t) {
         auto* card = t.Make<GeneralItem>(kGeneral);
         card->SetItem(Entry("Nino", 59));
         card->SetItem(std::string("GeneralItem\\x"), "Nino", "None");
         EXPECT_EQ(card->uiLevel->text, "lvMax");
       }},
      {"a shield with combat power 0 shows 0",
       [](ItemCards& t) {
         auto* card = t.Make<WeaponItem>(kWeapon);
         const std::string code = t.WeaponOfType(EWeaponType::Shield);
         card->SetItem(Entry(code, 10));
         // The frame call comes before SetCP because it is what sets shieldCheck, while SetCP
         // receives nothing but the number. The next row takes the same path with a Laser and gets
         // an empty label for the same 0.
         card->SetFrameImage(EWeaponType::Shield, equip::BrandOf(code));
         card->SetCP(0);
         EXPECT_EQ(card->uiCP->text, "0");
       }},
      {"any other weapon, a body and a wheel with combat power 0 show nothing",
       [](ItemCards& t) {
         auto* weapon = t.Make<WeaponItem>(kWeapon);
         weapon->SetFrameImage(EWeaponType::Laser, "KMD");
         weapon->SetCP(0);
         EXPECT_EQ(weapon->uiCP->text, "");
         weapon->SetCP(1234);
         EXPECT_EQ(weapon->uiCP->text, "1234");
         auto* body = t.Make<BodyItem>(kBody);
         body->SetCP(0);
         EXPECT_EQ(body->uiCP->text, "");
         auto* wheel = t.Make<WheelItem>(kWheel);
         wheel->SetCP(0);
         EXPECT_EQ(wheel->uiCP->text, "");
       }},
      {"a card of twelve pieces shows x12",
       [](ItemCards& t) {
         // Piece cards have no label of their own for the count: it is written with an "x" into
         // uiCP, the label that shows combat power on a finished card. The wheel's method is
         // SetPart, the other two have SetParts.
         auto* weapon = t.Make<WeaponItem>(kWeaponPart);
         weapon->SetParts(12);
         EXPECT_EQ(weapon->uiCP->text, "x12");
         auto* body = t.Make<BodyItem>(kBodyPart);
         body->SetParts(12);
         EXPECT_EQ(body->uiCP->text, "x12");
         auto* wheel = t.Make<WheelItem>(kWheelPart);
         wheel->SetPart(12);
         EXPECT_EQ(wheel->uiCP->text, "x12");
       }},
      {"a grade-6 tool shows one purple and four yellow stars, a grade-3 three yellow",
       [](ItemCards& t) {
         auto* card = t.Make<ToolItem>(kTool);
         // Five star places serve both colours. Grade 6 is one past five, so the first place turns
         // purple and the other four stay yellow; a place never shows both.
         card->SetGrade(6);
         EXPECT_EQ(card->toolGrade, 6);
         EXPECT_EQ(Stars(card->objPurpleGrade), "*....");
         EXPECT_EQ(Stars(card->objYellowGrade), ".****");
         // Going down on the same card checks that the purple star from grade 6 is switched off
         // again, not just that three yellow ones are on.
         card->SetGrade(3);
         EXPECT_EQ(Stars(card->objPurpleGrade), ".....");
         EXPECT_EQ(Stars(card->objYellowGrade), "***..");
       }},
      {"a shield of brand KMD shows the melee frame of brand 288",
       [](ItemCards& t) {
         auto* card = t.Make<WeaponItem>(kWeapon);
         card->SetFrameImage(EWeaponType::Shield, "KMD");
         EXPECT_EQ(card->frame->sprite, card->meleeFrame_288);
         // Without this the sprite check above would prove nothing if the template gave both
         // brands the same picture.
         EXPECT_NE(card->meleeFrame_288, card->meleeFrame_KMD);
         EXPECT_TRUE(card->shieldCheck);
       }},
      {"re-filling a card replaces its linked tool ids with a new four-slot array",
       [](ItemCards& t) {
         auto* card = t.Make<WeaponItem>(kWeapon);
         InvenItem first = Entry("WP_KMD_001", 3);
         first.isLinkTool = true;
         first.linkTools = {11, 12, 13, 14};
         card->SetItem(first);
         EXPECT_EQ(card->item.linkTools, first.linkTools);
         // The second entry leaves isLinkTool at its default and has zeros where the first had 11,
         // 13 and 14. Merging instead of replacing would leave those ids, or the flag, on the
         // card.
         InvenItem second = Entry("WP_KMD_002", 4);
         second.linkTools = {0, 22, 0, 0};
         card->SetItem(second);
         EXPECT_EQ(card->item.linkTools, (std::array<std::int64_t, 4>{0, 22, 0, 0}));
         EXPECT_FALSE(card->item.isLinkTool);
         second.linkTools[1] = 99;  // a copy: the entry's later changes do not reach the card
         EXPECT_EQ(card->item.linkTools[1], 22);
       }},
  };
  // All rows run inside one fixture instance, so SetUp happens once for the whole table. The trace
  // names the row in a failure message, as the checks sit in shared lambdas.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.run(*this);
  }
}

// Stored data, or a level-up panel with a higher cap of its own, can leave an item past start +
// 5 x grade: its card still reads as at the cap, never as "lv." and a level to upgrade on.
TEST_F(ItemCards, AnItemPastItsCapReadsMax) {
  for (const char* code : {"WP_KMD_011", "BD_KMD_06_001", "WH_KMD_006"}) {
    SCOPED_TRACE(code);
    // Three above the cap, so a card that tested for equality with the cap instead of "at or
    // above" would print a number here.
    const int past = Cap(code) + 3;
    // A generic lambda, so the same steps compile against the weapon, body and wheel classes. The
    // label is written along two paths, the string overload of SetItem and SetLevel, and both must
    // agree.
    const auto check = [&](auto* card) {
      card->SetItem(Entry(code, past));
      card->SetItem(std::string("x"), "", equip::BrandOf(code));  // the page's label step
      EXPECT_EQ(card->uiLevel->text, "lv.Max");
      // Emptied so that the second check cannot pass on the text the first path left behind.
      card->uiLevel->text.clear();
      card->SetLevel();
      EXPECT_EQ(card->uiLevel->text, "lv.Max");
    };
    // The code's kind picks the card class, and one of the three branches runs per code. A code of
    // another kind would match none and check nothing, so adding one to the list needs a branch
    // too.
    if (equip::KindOf(code) == equip::EItemKind::Weapon) check(Make<WeaponItem>(kWeapon));
    if (equip::KindOf(code) == equip::EItemKind::Body) check(Make<BodyItem>(kBody));
    if (equip::KindOf(code) == equip::EItemKind::Wheel) check(Make<WheelItem>(kWheel));
  }
}

TEST_F(ItemCards, FillCopiesTheEntryButItsValueAndSetsIconLabelAndBrand) {
  auto* card = Make<WeaponItem>(kWeapon);
  InvenItem entry = Entry("WP_IMT_004", 6);
  entry.exp = 40;
  entry.parts = 2;
  entry.isNewCheck = true;
  // Given a non-zero value on purpose: the card is expected to hold 0 there and to match the entry
  // in everything else that the comparison covers.
  entry.value = 500;
  card->SetItem(entry);
  InvenItem expected = entry;
  expected.value = 0;
  EXPECT_EQ(card->item, expected);

  const std::string picture = "Weapon\\WP_IMT\\" + rss().GetWeaponInfo("WP_IMT_004").itemImage;
  // Fatal, because the optional is dereferenced just below; an unresolved picture would otherwise
  // end in undefined behaviour instead of a readable failure.
  ASSERT_TRUE(rss().GetUIImage(picture).has_value()) << picture;
  card->SetItem(picture, "a name", "IMT");
  EXPECT_EQ(card->uiItemImage->sprite, rss().GetUIImage(picture)->path);
  EXPECT_EQ(card->uiLevel->text, "lv.6");
  EXPECT_EQ(card->brandName, "IMT");

  // An unknown picture has to clear the sprite. If the card kept the old one, it would go on
  // showing the previous item's icon after a refill. The brand is stored as given, even when it is
  // "none".
  card->SetItem(std::string("Weapon\\no such picture"), "", "none");
  EXPECT_EQ(card->uiItemImage->sprite, "");
  EXPECT_EQ(card->brandName, "none");
}

TEST_F(ItemCards, ACardWithoutALevelLabelWritesNone) {
  auto* card = Make<ToolItem>(kTool);
  // Only this instance loses its label. The brand is checked afterwards to show that the fill does
  // its remaining work when there is no label to write.
  card->uiLevel = nullptr;
  card->SetItem(Entry("TO_WP_001", 59));
  card->SetItem(std::string("ToolItem\\x"), "", "none");  // no label to write: nothing breaks
  EXPECT_EQ(card->brandName, "none");
}

TEST_F(ItemCards, MarksStartHiddenAndSelectAndMaterialShareOneFlag) {
  auto* source = Make<GeneralItem>(kGeneral);
  // Pointers to the members, so the loop works on the source card's own references without copying
  // them. All three marks are switched on so that a copy taking over their state would be caught.
  for (auto* mark : {&source->objSelectMark, &source->objEquipMark, &source->objMaterialMark})
    (*mark)->SetActive(true);
  // A card made from one that shows its marks starts with them hidden again.
  auto* card = kx::Object::Instantiate(source);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(Shown(card->objSelectMark));
  EXPECT_FALSE(Shown(card->objEquipMark));
  EXPECT_FALSE(Shown(card->objMaterialMark));

  // Both pairs of calls write isSelect, but each moves its own mark only. OffMaterialMark
  // therefore clears the flag while the select mark stays visible, so the flag and a visible mark
  // can disagree; to hide a mark, use the call of its own pair.
  card->OnSelectMark();
  EXPECT_TRUE(card->isSelect);
  EXPECT_TRUE(Shown(card->objSelectMark));
  card->OffMaterialMark();  // the tools page reads the same flag for material
  EXPECT_FALSE(card->isSelect);
  EXPECT_TRUE(Shown(card->objSelectMark));
  card->OnMaterialMark();
  EXPECT_TRUE(card->isSelect);
  EXPECT_TRUE(Shown(card->objMaterialMark));
  card->OffSelectMark();
  EXPECT_FALSE(card->isSelect);
  EXPECT_FALSE(Shown(card->objSelectMark));
}

TEST_F(ItemCards, BadgesFollowTheDisplayRowsGrade) {
  struct Case {
    const char* prefab;
    const char* code;
  };
  const Case cases[] = {{kWeapon, "WP_KMD_001"},      {kWeapon, "WP_SVH_012"},
                        {kWeaponPart, "WP_288_007"},  {kBody, "BD_KMD_06_001"},
                        {kBodyPart, "BD_KMD_04_001"}, {kWheel, "WH_KMD_002"},
                        {kWheelPart, "WH_KMD_006"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int grade = equip::GradeOf(rss(), c.code);
    // ShownBadges counts from 1, so a code without a grade could never match the expected list;
    // stopping here names the real cause.
    ASSERT_GT(grade, 0);
    // The entry overload of SetItem alone must light the badge: no grade is passed in and no page
    // step follows.
    const auto check = [&](auto* card) {
      card->SetItem(Entry(c.code, 1));
      EXPECT_EQ(ShownBadges(card->objGrade), std::vector<int>{grade});
    };
    if (equip::KindOf(c.code) == equip::EItemKind::Weapon) check(Make<WeaponItem>(c.prefab));
    if (equip::KindOf(c.code) == equip::EItemKind::Body) check(Make<BodyItem>(c.prefab));
    if (equip::KindOf(c.code) == equip::EItemKind::Wheel) check(Make<WheelItem>(c.prefab));
  }
}

TEST_F(ItemCards, AGradeBeyondTheBadgesShowsTheLastOne) {
  auto* card = Make<BodyItem>(kBody);
  card->SetItem(Entry("BD_KMD_06_001", 20));  // shows its own badge first
  // The badges cut from the list still exist on the card, but neither the fill nor ShownBadges can
  // reach them through objGrade any more. A grade above two has to end on objGrade[1], which the
  // helper reports as 2, and not index past the end.
  card->objGrade.resize(2);                   // a template with fewer badges than grades
  card->SetItem(Entry("BD_KMD_06_001", 20));
  EXPECT_EQ(ShownBadges(card->objGrade), std::vector<int>{2});
}

TEST_F(ItemCards, WeaponFramesByClassAndBrand) {
  auto* card = Make<WeaponItem>(kWeapon);
  struct Class {
    std::vector<EWeaponType> types;
    // Pointers to members, so the expected sprite is read from the same card and the template may
    // change its pictures freely. The order has to match the brands list below, because the loop
    // pairs the two by index.
    std::vector<std::string WeaponItem::*> sprites;  // KMD, IMT, 288, SVH
  };
  const Class classes[] = {
      {{EWeaponType::Pistol, EWeaponType::MachineGun, EWeaponType::Sniper},
       {&WeaponItem::bulletFrame_KMD, &WeaponItem::bulletFrame_IMT, &WeaponItem::bulletFrame_288,
        &WeaponItem::bulletFrame_SVH}},
      {{EWeaponType::Missile, EWeaponType::GuidedMissile, EWeaponType::HighAngleCannon},
       {&WeaponItem::missileFrame_KMD, &WeaponItem::missileFrame_IMT, &WeaponItem::missileFrame_288,
        &WeaponItem::missileFrame_SVH}},
      {{EWeaponType::Melee, EWeaponType::FlameThrower, EWeaponType::Laser},
       {&WeaponItem::meleeFrame_KMD, &WeaponItem::meleeFrame_IMT, &WeaponItem::meleeFrame_288,
        &WeaponItem::meleeFrame_SVH}},
  };
  const std::vector<std::string> brands = {"KMD", "IMT", "288", "SVH"};
  for (const Class& cls : classes)
    for (EWeaponType type : cls.types)
      for (std::size_t b = 0; b < brands.size(); ++b) {
        // One card goes through all 36 combinations, nine types by four brands, so each frame has
        // to replace the one before it.
        card->SetFrameImage(type, brands[b]);
        EXPECT_EQ(card->frame->sprite, card->*cls.sprites[b])
            << static_cast<int>(type) << " " << brands[b];
      }
  EXPECT_FALSE(card->shieldCheck);
  // Another brand, or a type past the list, leaves the frame as it was.
  card->SetFrameImage(EWeaponType::Pistol, "IMT");
  for (const char* other : {"kmd", "", "None"}) {
    // The type changes from Pistol to Missile along with the bad brand. If the class were applied
    // and only the brand ignored, a missile frame would appear in place of the IMT bullet frame.
    // "kmd" shows that brands are matched by exact case.
    card->SetFrameImage(EWeaponType::Missile, other);
    EXPECT_EQ(card->frame->sprite, card->bulletFrame_IMT) << other;
  }
  card->SetFrameImage(static_cast<EWeaponType>(10), "KMD");
  EXPECT_EQ(card->frame->sprite, card->bulletFrame_IMT);
  EXPECT_FALSE(card->shieldCheck);
}

TEST_F(ItemCards, BodyAndWheelFramesByBrandElseNotComplete) {
  auto* body = Make<BodyItem>(kBody);
  auto* wheel = Make<WheelItem>(kWheel);
  struct Case {
    const char* brand;
    std::string BodyItem::*bodySprite;
    std::string WheelItem::*wheelSprite;
  };
  // Unlike weapons, which keep their frame for an unknown brand, bodies and wheels fall back to
  // frame_NotComplete. The empty brand comes right after SVH on the same cards, so a frame merely
  // left as it was would fail there.
  const Case cases[] = {
      {"KMD", &BodyItem::frame_KMD, &WheelItem::frame_KMD},
      {"IMT", &BodyItem::frame_IMT, &WheelItem::frame_IMT},
      {"288", &BodyItem::frame_288, &WheelItem::frame_288},
      {"SVH", &BodyItem::frame_SVH, &WheelItem::frame_SVH},
      {"", &BodyItem::frame_NotComplete, &WheelItem::frame_NotComplete},  // a card of pieces
      {"svh", &BodyItem::frame_NotComplete, &WheelItem::frame_NotComplete},
  };
  for (const Case& c : cases) {
    body->SetFrameImage(c.brand);
    wheel->SetFrameImage(c.brand);
    EXPECT_EQ(body->frame->sprite, body->*c.bodySprite) << c.brand;
    EXPECT_EQ(wheel->frame->sprite, wheel->*c.wheelSprite) << c.brand;
  }
}

TEST_F(ItemCards, ToolFramesByType) {
  auto* card = Make<ToolItem>(kTool);
  // Sprites are named through the members, so this table ties each type to its field; the pictures
  // themselves come from the template.
  const std::pair<EToolType, std::string ToolItem::*> cases[] = {
      {EToolType::Knife, &ToolItem::tool_Knife},
      {EToolType::Fuel, &ToolItem::tool_Fuel},
      {EToolType::Bomb, &ToolItem::tool_Bomb},
      {EToolType::Rocket, &ToolItem::tool_Rocket},
      {EToolType::Bullet, &ToolItem::tool_Bullet},
      {EToolType::Energy, &ToolItem::tool_Energy},
      {EToolType::Engine, &ToolItem::tool_Engine},
      {EToolType::Shield, &ToolItem::tool_Shield},
      {EToolType::Transmission, &ToolItem::tool_Trasmission},
      {EToolType::Collector, &ToolItem::tool_Collector},
      {EToolType::Gear, &ToolItem::tool_Gear},
      {EToolType::Roller, &ToolItem::tool_Roller},
      {EToolType::Hydraulic, &ToolItem::tool_Hydraulic},
  };
  std::vector<std::string> seen;
  for (const auto& [type, sprite] : cases) {
    card->SetFrameImage(type);
    EXPECT_EQ(card->frame->sprite, card->*sprite) << static_cast<int>(type);
    seen.push_back(card->frame->sprite);
  }
  // std::unique only finds neighbours that are equal, hence the sort. It returns the end iterator
  // when nothing was repeated, which rules out two types passing the loop above with one shared
  // picture.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "two types share a frame";
  // The table above ends with Hydraulic, so the card already wears that frame when these two types
  // arrive; neither may change it.
  for (EToolType other : {EToolType::None, static_cast<EToolType>(14)}) {
    card->SetFrameImage(other);
    EXPECT_EQ(card->frame->sprite, card->tool_Hydraulic);
  }
}

TEST_F(ItemCards, StatusFaceSwapsTheCardsFace) {
  auto* weapon = Make<WeaponItem>(kWeapon);
  weapon->SetItem(Entry("WP_KMD_001", 2));
  // True means the item is equipped, so the release button shows. The page makes this choice
  // before opening the status face, since SetStatusView on a complete weapon leaves the two
  // buttons as it finds them.
  weapon->SetEquipAndRelease(true);
  EXPECT_TRUE(Shown(weapon->objReleaseBtn));
  EXPECT_FALSE(Shown(weapon->objEquipBtn));
  // The numbers tell truncation from its neighbours: rounding would give 124 and -5, and flooring
  // would also give -5, where the card must read 123 and -4.
  weapon->SetStatusView(true, 123.9f, -4.7f);
  EXPECT_TRUE(Shown(weapon->objBlackFrame));
  EXPECT_TRUE(Shown(weapon->objStatusBtn));
  EXPECT_FALSE(Shown(weapon->uiItemImage));
  EXPECT_FALSE(Shown(weapon->uiLevel));
  EXPECT_FALSE(Shown(weapon->uiStarFrame));
  EXPECT_EQ(weapon->attackText->text, "123");  // toward zero
  EXPECT_EQ(weapon->penetrateText->text, "-4");
  EXPECT_TRUE(Shown(weapon->objReleaseBtn));  // a complete weapon keeps the page's choice
  // Closing brings back icon, level and stars but also hides the release button, so the choice
  // made by SetEquipAndRelease does not outlast the status face.
  weapon->SetStatusView(false, 0, 0);
  for (const auto* off : {&weapon->objEquipBtn, &weapon->objReleaseBtn, &weapon->objBlackFrame,
                          &weapon->objStatusBtn})
    EXPECT_FALSE(Shown(*off));
  EXPECT_TRUE(Shown(weapon->uiItemImage));
  EXPECT_TRUE(Shown(weapon->uiLevel));
  EXPECT_TRUE(Shown(weapon->uiStarFrame));

  auto* pieces = Make<WeaponItem>(kWeaponPart);
  pieces->SetItem(Entry("WP_KMD_001", 1, false));
  pieces->SetEquipAndRelease(false);
  // For an entry still in pieces the status face overrides the page: SetEquipAndRelease(false)
  // asked for the equip button, and both must be off afterwards.
  pieces->SetStatusView(true, 1, 1);
  EXPECT_FALSE(Shown(pieces->objEquipBtn));
  EXPECT_FALSE(Shown(pieces->objReleaseBtn));

  auto* body = Make<BodyItem>(kBody);
  body->SetItem(Entry("BD_KMD_01_001", 2));
  // A body has a single set button, opened and closed by SetStatusView itself, in place of the
  // equip and release pair. Its figures are cut like the weapon's, 1000.5 to 1000.
  body->SetStatusView(true, 1000.5f, 20.2f);
  EXPECT_TRUE(Shown(body->objBodySetBtn));
  EXPECT_EQ(body->hpText->text, "1000");
  EXPECT_EQ(body->defText->text, "20");
  body->SetStatusView(false, 0, 0);
  EXPECT_FALSE(Shown(body->objBodySetBtn));
  auto* bodyPieces = Make<BodyItem>(kBodyPart);
  bodyPieces->SetItem(Entry("BD_KMD_01_001", 1, false));
  // Pieces still get the status face, dark frame included; only the button that would fit the body
  // is withheld.
  bodyPieces->SetStatusView(true, 1, 1);
  EXPECT_FALSE(Shown(bodyPieces->objBodySetBtn));
  EXPECT_TRUE(Shown(bodyPieces->objBlackFrame));

  auto* wheel = Make<WheelItem>(kWheel);
  wheel->SetItem(Entry("WH_KMD_001", 2));
  wheel->SetStatusView(true, 3.99f, 45.0f);
  EXPECT_TRUE(Shown(wheel->objWheelSetBtn));
  EXPECT_EQ(wheel->moveSpeedText->text, "3");
  EXPECT_EQ(wheel->RotationSpeedText->text, "45");

  auto* general = Make<GeneralItem>(kGeneral);
  general->SetItem(Entry("Nino", 2));
  general->SetEquipAndRelease(false);
  // A general's status face takes no figures. It adds the illustration button and lays the dark
  // frame on while the picture stays, so closing it has nothing to restore, only buttons and frame
  // to hide.
  general->SetStatusView(true);
  EXPECT_TRUE(Shown(general->objBlackFrame));
  EXPECT_TRUE(Shown(general->objIllustBtn));
  EXPECT_TRUE(Shown(general->objStatusBtn));
  EXPECT_TRUE(Shown(general->objEquipBtn));
  EXPECT_TRUE(Shown(general->uiItemImage));  // a general's face stays
  general->SetStatusView(false);
  for (const auto* off : {&general->objEquipBtn, &general->objReleaseBtn, &general->objStatusBtn,
                          &general->objBlackFrame, &general->objIllustBtn})
    EXPECT_FALSE(Shown(*off));
}

TEST_F(ItemCards, SwitchesShowAndHideTheirObjects) {
  auto* weapon = Make<WeaponItem>(kWeapon);
  weapon->SetItem(Entry("WP_KMD_001", 2));
  // On first, then off, so neither direction can pass on the template's starting state.
  // SetNewCardFrame moves two objects, the frame and its animation.
  for (bool on : {true, false}) {
    weapon->SetParticle(on);
    weapon->SetNewCardFrame(on);
    weapon->SetUpIcon(on);
    EXPECT_EQ(Shown(weapon->objUpgradeParticle), on);
    EXPECT_EQ(Shown(weapon->objNewCardFrame), on);
    EXPECT_EQ(Shown(weapon->newCardAnim), on);
    EXPECT_EQ(Shown(weapon->objUpIcon), on);
  }
  auto* tool = Make<ToolItem>(kTool);
  tool->SetNewCardFrame(true);
  EXPECT_TRUE(Shown(tool->objNewCardFrame));
  auto* general = Make<GeneralItem>(kGeneral);
  general->SetNewCardFrame(true);
  general->SetParticle(true);
  EXPECT_TRUE(Shown(general->objNewCardFrame));
  EXPECT_TRUE(Shown(general->objUpgradeParticle));
}

TEST_F(ItemCards, FittingMovesAndScalesThePartsToTheCell) {
  // The two factors differ so that swapping width and height would show. Both are exact in binary,
  // which lets the scale comparisons below use plain equality.
  const float w = 1.5f, hr = 2.0f;
  const auto y = [](const auto& part) { return part->transform()->localPosition().y; };
  const auto scale = [](const auto& part) { return part->transform()->localScale(); };

  auto* weapon = Make<WeaponItem>(kWeapon);
  weapon->SetItem(Entry("WP_KMD_001", 2));
  // Read before fitting, since the expected positions are the template's own multiplied by the
  // height factor.
  const float levelY = y(weapon->uiLevel), iconY = y(weapon->uiItemImage);
  const kx::Vector3 anim = scale(weapon->newCardAnim);
  weapon->SetFrameRate(w, hr);
  EXPECT_FLOAT_EQ(y(weapon->uiLevel), levelY * hr);
  EXPECT_FLOAT_EQ(weapon->uiLevel->transform()->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(y(weapon->uiItemImage), iconY * hr);
  // Scales are compared as whole vectors, depth included: icon, stars and arrow are given a z of
  // 0, while the new-card frame, the equip mark and the animation keep 1.
  EXPECT_EQ(scale(weapon->uiItemImage), (kx::Vector3{w, w, 0}));
  EXPECT_EQ(scale(weapon->uiStarFrame), (kx::Vector3{w, w, 0}));
  EXPECT_EQ(scale(weapon->objNewCardFrame), (kx::Vector3{w, w, 1}));
  EXPECT_EQ(scale(weapon->objEquipMark), (kx::Vector3{w, w, 1}));
  // The animation carries a base scale of 40 on weapons, so a width factor of 1.5 gives 60; the
  // body card further down uses 50 and gets 75.
  EXPECT_EQ(scale(weapon->newCardAnim), (kx::Vector3{w * 40, w * 40, 1}));
  EXPECT_EQ(scale(weapon->objUpIcon), (kx::Vector3{w, w, 0}));
  // The template's own animation scale is the one fitting sets for a reference cell.
  EXPECT_FLOAT_EQ(anim.x, 40.0f);

  auto* body = Make<BodyItem>(kBody);
  body->SetItem(Entry("BD_KMD_01_001", 2));
  body->SetFrameRate(w, hr);
  // On a body the stars grow by half of the extra width: 1.5 gives 1.25, where the weapon's stars
  // take the full 1.5.
  EXPECT_EQ(scale(body->uiStarFrame), (kx::Vector3{(w - 1) * 0.5f + 1, (w - 1) * 0.5f + 1, 0}));
  EXPECT_EQ(scale(body->newCardAnim), (kx::Vector3{w * 50, w * 50, 1}));

  auto* pieces = Make<WheelItem>(kWheelPart);
  pieces->SetItem(Entry("WH_KMD_001", 1, false));
  const kx::Vector3 before = scale(pieces->objUpIcon);
  pieces->SetFrameRate(w, hr);
  EXPECT_EQ(scale(pieces->objUpIcon), before);  // only a complete item's arrow is fitted

  auto* general = Make<GeneralItem>(kGeneral);
  const kx::Vector3 icon = scale(general->uiItemImage);
  const int font = general->skillDetailText->fontSize;
  const kx::Vector2 size = general->skillDetailText->rectTransform()->size();
  general->SetFrameRate(w, hr, 1.3f);
  // A general's picture is stretched from its template scale, by width in x and height in y,
  // whereas the weapon's icon is simply set to the width factor in both directions.
  EXPECT_EQ(scale(general->uiItemImage), (kx::Vector3{icon.x * w, icon.y * hr, 0}));
  // The third factor acts on the font alone, and the result is cut to a whole number: a size of
  // 25, for instance, would become 32 from 32.5. The text box follows the two cell factors
  // instead.
  EXPECT_EQ(general->skillDetailText->fontSize, static_cast<int>(font * 1.3f));
  EXPECT_FLOAT_EQ(general->skillDetailText->rectTransform()->size().x, size.x * w);
  EXPECT_FLOAT_EQ(general->skillDetailText->rectTransform()->size().y, size.y * hr);
  EXPECT_EQ(scale(general->objIllustBtn), (kx::Vector3{w, w, 1}));
}

TEST_F(ItemCards, GeneralSkillTextsByKey) {
  auto* card = Make<GeneralItem>(kGeneral);
  // The texts are compared exactly, line breaks and spaces included, because they are laid out by
  // hand for the card's text box.
  const std::pair<const char*, const char*> cases[] = {
      {"Amber", "일정 시간 동안 본체의 방어력이 상승합니다."},
      {"Mark", "은신 상태가 유지 되는 동안\n 적 시선을 분산키기고 이동 속도가 상승합니다."},
      {"Duke", "특정 거리 내 가장 체력이 높은\n적군 한 명에게 데미지를 줍니다."},
      {"Nino", "일정 시간 동안 공격형 포탑을\n생성하여 화력을 지원합니다."},
      {"Stella", "플레이어의 요새가 이동하는 방향으로\n돌진하며 적을 통과합니다."},
      {"Megi", "일정 범위 안에 들어온 적에게\n공중 폭격 데미지를 입힙니다."},
      {"Redeemer", "플레이어 요새를 중심으로 원형 모양의\n화염을 분출하여 적을 공격합니다."},
  };
  for (const auto& [key, line] : cases) {
    card->SetSkillDetailText(key, 30, 2.0f);
    EXPECT_EQ(card->skillDetailText->text, line) << key;
  }
  card->SetSkillDetailText("nino", 1, 1.0f);  // not a general's key: unchanged
  // Index 6 is the row the loop set last, so the text must still be that one. A row added after it
  // means changing this index as well.
  EXPECT_EQ(card->skillDetailText->text, cases[6].second);
}

}  // namespace
