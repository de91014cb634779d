// The weapon pick-up pop-up on a preview body with only the points "B1L1" and "F1R1":
// the first slot it has is chosen, the missing slots' toggles are disabled, a slot without a
// weapon clears its side, the upgrade mark, a linked tool's bonus (an unowned one shows the
// weapon unlinked), tool-slot kinds without an icon, the slot toggles and their group, the
// machine preview and the hub's two close buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/connect_point.h"
#include "battle/in_game_core.h"
#include "battle/mecha_factory.h"
#include "battle/weapon_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "equipment/mecha_body_image.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/in_game_get_weapon_pop.h"
#include "stage_ui/toggle_selecter.h"
#include "stage_ui/toggle_selecter_group.h"
#include "state/state_manager.h"
#include "tests/foundation/boot_fixture.h"

namespace {

using kx::GameObject;

// Serves twice: SetUp gives it to the factory's player as the body key, and the preview test names
// its prefab file after it, so both must stay the same for AssembleMecha to load the written body.
constexpr const char* kBodyKey = "BD_KMD_06_001";
// Registered with the player state in the linked-tool test. The same test uses 424242 as an id
// nobody owns, so the two must differ.
constexpr std::int64_t kOwnedTool = 777;

GameObject* ChildObject(GameObject* parent, const std::string& name) {
  GameObject* obj = GameObject::Create(name);
  obj->transform()->SetParent(parent->transform(), false);
  return obj;
}

// The component goes on a new child object of its own, and the result is the component, not the
// object. Two calls with the same parent therefore give two separate children.
template <class T>
T* Child(GameObject* parent, const std::string& name) {
  return ChildObject(parent, name)->AddComponent<T>();
}

/// A preview body model with the weapon points `keys` only. Its preview component stays
/// switched off: it answers for its slots but mounts nothing.
GameObject* PreviewBody(const std::vector<std::string>& keys) {
  GameObject* body = GameObject::Create("PreviewBody");
  GameObject* weapons = ChildObject(body, "WeaponSystem");
  // The points are built first, so they already lie below the object when WeaponSystem is added to
  // it.
  for (const std::string& key : keys) Child<ConnectPoint>(weapons, "Slot_" + key)->connectKey = key;
  weapons->AddComponent<WeaponSystem>();
  MechaBodyImage* image = body->AddComponent<MechaBodyImage>();
  image->SetEnabled(false);
  return body;
}

// Boots to the title for the loaded tables and the player state, then builds by hand what the
// pop-up works with: core, hub, factory, preview body and the pop-up's own widgets. A test starts
// with WP_KMD_001 at level 3 on B1L1, while F1R1 exists on the body but holds nothing. That gives
// one filled, one empty and four missing slots to choose from.
class WeaponPop : public boot_test::BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    EditableContent();  // the preview test writes a body model of its own
    // A failed boot leaves SetUp here, and GoogleTest then skips the test body, so no test runs on
    // the pointers that are still null.
    ASSERT_TRUE(BootToTitle());
    rss = Core::RSS();
    state = Core::STATE();
    core = GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    ui = GameObject::Create("GameUI")->AddComponent<GameUI>();
    factory = GameObject::Create("MechaFactory")->AddComponent<MechaFactory>();
    factory->inGamePlayer.bodyData.key = kBodyKey;
    ui->objMechaBody = PreviewBody({"B1L1", "F1R1"});
    Equip("B1L1", "WP_KMD_001", 3);
    // Comes last, when the hub, the factory, the body and the first weapon are already in place.
    BuildPop();
  }

  // Appends an entry and does not look for an existing one, so equipping the same slot twice
  // leaves two entries for it. Just the first link of the weapon is filled; the defaults mean no
  // tool.
  void Equip(const std::string& slot, const std::string& code, int level, bool hasTool = false,
             std::int64_t tool = 0) {
    ConnectKeyData entry;
    entry.slotKey = slot;
    entry.weaponData.key = code;
    // With n weapons in the list the new id is 1000 + n: 1000 for the first into an empty list,
    // 1001 for the second. The ids stay distinct as long as no entry is removed before another
    // Equip.
    entry.weaponData.id =
        1000 + static_cast<std::int64_t>(factory->inGamePlayer.weaponKeyList.size());
    entry.weaponData.level = level;
    entry.weaponData.hasTool = hasTool;
    entry.weaponData.linkTool[0] = tool;
    factory->inGamePlayer.weaponKeyList.push_back(entry);
  }

  // The seven texts of one side of the pop-up, used once for the chosen slot's weapon and once for
  // the offered one. The pointers are borrowed; the texts belong to their objects in the scene.
  struct SideTexts {
    kx::Text *name, *level, *cp, *attack, *piercing, *speed, *health;
  };

  SideTexts Texts(GameObject* side) {
    // The braces fill the fields in declaration order, so this list must follow SideTexts. All
    // fields have the same type, and a swapped pair would compile without a word.
    return {Child<kx::Text>(side, "Name"),     Child<kx::Text>(side, "Level"),
            Child<kx::Text>(side, "CP"),       Child<kx::Text>(side, "Attack"),
            Child<kx::Text>(side, "Piercing"), Child<kx::Text>(side, "Speed"),
            Child<kx::Text>(side, "Health")};
  }

  // Builds from the inside out: the slot toggles, then the group on their parent, then the pop-up
  // on the root. The pop-up's fields are filled after the component is added, so Init, SetInfo and
  // SetInfoPick may be called only once this method is done.
  void BuildPop() {
    ui->objWeaponGetPop = GameObject::Create("WeaponGetPop");
    GameObject* root = ui->objWeaponGetPop.Get();
    GameObject* slots = ChildObject(root, "Slots");
    for (const char* key : InGameGetWeaponPop::kSlotKeys) {
      // The object's name carries the prefix "Slot_", and the group's selectKey reports that full
      // name, such as "Slot_B1L1". The selecter's slotKey is the bare "B1L1"; it is not assigned
      // here, yet Selecter() searches by it.
      GameObject* obj = ChildObject(slots, std::string("Slot_") + key);
      auto* toggle = obj->AddComponent<kx::Toggle>();
      // Written while the object has no selecter yet, so all slots start switched off with nothing
      // reported to the group.
      toggle->isOn = false;
      toggle->graphic = Child<kx::Image>(obj, "Check");
      auto* selecter = obj->AddComponent<ToggleSelecter>();
      selecter->objBackground = ChildObject(obj, "Background");
      selecter->objEnableMark = ChildObject(obj, "EnableMark");
    }
    group = slots->AddComponent<ToggleSelecterGroup>();
    pop = root->AddComponent<InGameGetWeaponPop>();
    pop->selecterGroup = group;
    GameObject* chosen = ChildObject(root, "Chosen");
    GameObject* picked = ChildObject(root, "Picked");
    pop->uiSelectWeapon = Child<kx::Image>(chosen, "Icon");
    pop->uiPickWeapon = Child<kx::Image>(picked, "Icon");
    chosenTexts = Texts(chosen);
    pickTexts = Texts(picked);
    pop->uiName = chosenTexts.name;
    pop->uiLevel = chosenTexts.level;
    pop->uiCP = chosenTexts.cp;
    pop->uiAttackPoint = chosenTexts.attack;
    pop->uiAttackPiercing = chosenTexts.piercing;
    pop->uiAttackSpeed = chosenTexts.speed;
    pop->uiHealthPoint = chosenTexts.health;
    pop->uiPickName = pickTexts.name;
    pop->uiPickLevel = pickTexts.level;
    pop->uiPickCP = pickTexts.cp;
    pop->uiPickAttackPoint = pickTexts.attack;
    pop->uiPickAttackPiercing = pickTexts.piercing;
    pop->uiPickAttackSpeed = pickTexts.speed;
    pop->uiPickHealthPoint = pickTexts.health;
    // The mark is an object that is shown or hidden, with its image on a child. Tests can
    // therefore check separately whether the mark shows and which sprite it holds.
    pop->objToolImg = ChildObject(chosen, "Tool");
    pop->uiToolImg = Child<kx::Image>(pop->objToolImg.Get(), "Image");
    pop->objPickToolImg = ChildObject(picked, "Tool");
    pop->uiPickToolImg = Child<kx::Image>(pop->objPickToolImg.Get(), "Image");
    pop->objUpgradeBrtn = ChildObject(root, "Upgrade");
    // The paths all differ, so the sprite's text alone tells a test which kind was picked.
    pop->imgKnife = "UI/ToolKind/Knife";
    pop->imgFuel = "UI/ToolKind/Fuel";
    pop->imgBomb = "UI/ToolKind/Bomb";
    pop->imgRocket = "UI/ToolKind/Rocket";
    pop->imgBullet = "UI/ToolKind/Bullet";
    pop->imgEnergy = "UI/ToolKind/Energy";
  }

  // Returns null for an unknown key, and the tests use the result unchecked, so pass one of
  // kSlotKeys without the "Slot_" prefix.
  ToggleSelecter* Selecter(const std::string& key) const {
    for (const kx::Ref<ToggleSelecter>& s : group->toggleSelecters)
      if (s->slotKey == key) return s.Get();
    return nullptr;
  }

  /// The stat row of `code` at `level`, as the pop-up shows it.
  WeaponData Levelled(const std::string& code, int level) const {
    // The expected numbers come from the loaded tables and the shared level rule, so the tests
    // follow a change in the weapon data and check what the pop-up makes of it.
    const WeaponData& row = rss->GetWeaponData(code);
    return UtilFunction::GetWeaponDataWithLevel(*rss, row, level,
                                                UtilFunction::GetWeaponTypeString(row));
  }

  ResourceManager* rss = nullptr;
  StateManager* state = nullptr;
  InGameCore* core = nullptr;
  GameUI* ui = nullptr;
  MechaFactory* factory = nullptr;
  ToggleSelecterGroup* group = nullptr;
  InGameGetWeaponPop* pop = nullptr;
  SideTexts chosenTexts{};
  SideTexts pickTexts{};
};

}  // namespace

// The slots are tried in the order of kSlotKeys. The body has neither C nor B2, so the third key,
// B1L1, wins over F1R1, which exists too but comes last.
TEST_F(WeaponPop, InitChoosesTheFirstSlotTheBodyHasAndDisablesTheOthers) {
  ASSERT_EQ(InGameGetWeaponPop::instance.Get(), pop);
  std::vector<std::string> keys;
  for (const kx::Ref<ToggleSelecter>& s : group->toggleSelecters) keys.push_back(s->slotKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"C", "B2", "B1L1", "F1L1", "B1R1", "F1R1"}));

  // The offered weapon differs from the equipped one in both code and level, so a text written to
  // the wrong side would show up below.
  pop->Init("WP_KMD_002", 2);
  EXPECT_EQ(pop->pickCode, "WP_KMD_002");
  EXPECT_TRUE(Selecter("B1L1")->toggle->isOn);
  EXPECT_TRUE(Selecter("B1L1")->isOn);
  EXPECT_EQ(group->selectKey, "Slot_B1L1");
  EXPECT_EQ(group->GetSelectKey(), "Slot_B1L1");
  for (const char* key : {"C", "B2", "F1L1", "B1R1", "F1R1"})
    EXPECT_FALSE(Selecter(key)->toggle->isOn);

  const ItemInfo& chosen = rss->GetWeaponInfo("WP_KMD_001");
  EXPECT_EQ(chosenTexts.name->text, chosen.itemTexts[0].itemName);
  EXPECT_EQ(chosenTexts.level->text, "Lv.3");
  const WeaponData levelled = Levelled("WP_KMD_001", 3);
  EXPECT_EQ(chosenTexts.cp->text, std::to_string(UtilFunction::GetWeaponCP(levelled, 1)));
  EXPECT_EQ(chosenTexts.attack->text, kx::ToString(levelled.attackDamage));
  // The folder is the weapon code without its last part: WP_KMD_001 lies in WP_KMD.
  EXPECT_EQ(pop->uiSelectWeapon->sprite, "ItemImage/Weapon/WP_KMD/WP_KMD_001");
  EXPECT_TRUE(pop->uiSelectWeapon->gameObject()->activeSelf());
  EXPECT_EQ(pickTexts.level->text, "Lv.2");
  EXPECT_EQ(pickTexts.name->text, rss->GetWeaponInfo("WP_KMD_002").itemTexts[0].itemName);
  EXPECT_EQ(pop->uiPickWeapon->sprite, "ItemImage/Weapon/WP_KMD/WP_KMD_002");
  // B1L1 holds WP_KMD_001 and the offer is WP_KMD_002, so this is no upgrade.
  EXPECT_FALSE(pop->objUpgradeBrtn->activeSelf());

  for (const char* key : InGameGetWeaponPop::kSlotKeys) {
    SCOPED_TRACE(key);
    const bool exists = std::string(key) == "B1L1" || std::string(key) == "F1R1";
    const ToggleSelecter* s = Selecter(key);
    EXPECT_EQ(s->toggle->enabled(), exists);
    EXPECT_EQ(s->toggle->graphic->enabled(), exists);
    // The background is the sign of a missing slot: it shows where the toggle is disabled, while
    // the enable mark shows where the slot can be chosen.
    EXPECT_EQ(s->objBackground->activeSelf(), !exists);
    EXPECT_EQ(s->objEnableMark->activeSelf(), exists);
    EXPECT_EQ(pop->IsCorrectSlot(key), exists);
  }
}

TEST_F(WeaponPop, ASlotShowsItsWeaponTheUpgradeMarkOrAnEmptySide) {
  Equip("F1R1", "WP_KMD_002", 1);
  pop->Init("WP_KMD_002", 1);
  // Init has chosen B1L1, whose WP_KMD_001 does not match the offer, although F1R1 further down
  // the list does.
  EXPECT_FALSE(pop->objUpgradeBrtn->activeSelf());
  pop->ManualSelectWeaponItem("F1R1", true);
  EXPECT_TRUE(pop->objUpgradeBrtn->activeSelf());  // the offered weapon sits on this slot
  EXPECT_EQ(chosenTexts.level->text, "Lv.1");

  // A slot the body lacks is left alone.
  pop->ManualSelectWeaponItem("C", true);
  EXPECT_TRUE(pop->objUpgradeBrtn->activeSelf());
  EXPECT_EQ(chosenTexts.name->text, rss->GetWeaponInfo("WP_KMD_002").itemTexts[0].itemName);

  // A slot without a weapon clears the chosen side.
  factory->inGamePlayer.weaponKeyList.pop_back();
  // The removed entry was the one for F1R1, which Equip had appended last. The body still has that
  // point, so the slot is not ignored as "C" was; it is shown as empty.
  pop->ManualSelectWeaponItem("F1R1", true);
  EXPECT_FALSE(pop->objUpgradeBrtn->activeSelf());
  EXPECT_FALSE(pop->uiSelectWeapon->gameObject()->activeSelf());
  EXPECT_EQ(pop->uiSelectWeapon->sprite, "");
  EXPECT_FALSE(pop->objToolImg->activeSelf());
  for (kx::Text* text : {chosenTexts.name, chosenTexts.level, chosenTexts.cp, chosenTexts.attack,
                         chosenTexts.piercing, chosenTexts.speed, chosenTexts.health})
    EXPECT_EQ(text->text, "");
  EXPECT_EQ(pickTexts.level->text, "Lv.1");  // the offered side stays
}

TEST_F(WeaponPop, ALinkedToolAddsItsBonusAndAnUnownedOneShowsTheWeaponUnlinked) {
  state->AddToolItem("TO_WP_001", kOwnedTool);
  const ToolData& tool = rss->GetToolData("TO_WP_001");
  const WeaponData levelled = Levelled("WP_KMD_001", 3);

  // The link is passed in directly, so no equipped weapon needs to carry the tool.
  pop->SetInfo("WP_KMD_001", 3, true, kOwnedTool);
  EXPECT_TRUE(pop->objToolImg->activeSelf());
  EXPECT_EQ(pop->uiToolImg->sprite,
            "ItemImage/ToolItem/" + rss->GetToolInfo("TO_WP_001").itemImage);
  // The two ASSERTs on the tool row guard the test's premise: this one tool must change the attack
  // and leave the fire interval alone, so that the text with a bracket and the one without are
  // both covered.
  ASSERT_NE(tool.attackDamage, 0.0f);
  EXPECT_EQ(chosenTexts.attack->text, kx::ToString(levelled.attackDamage + tool.attackDamage) +
                                          "(+" + kx::ToString(tool.attackDamage) + ")");
  ASSERT_EQ(tool.fireInterval, 0.0f);
  EXPECT_EQ(chosenTexts.speed->text, kx::ToString(levelled.fireInterval));  // no bracket for 0

  pop->SetInfo("WP_KMD_001", 3, true, 424242);  // an id the player does not own
  // The weapon falls back to its plain levelled values, and the tool's picture gives way to the
  // icon of the slot kind.
  EXPECT_EQ(chosenTexts.attack->text, kx::ToString(levelled.attackDamage));
  EXPECT_EQ(pop->uiToolImg->sprite, "UI/ToolKind/Fuel");  // the row's own slot kind (2)
  EXPECT_TRUE(
      harness->HasLine("InGameGetWeaponPop: linked tool 424242 is not owned; shown as unlinked"));

  struct Sum {
    float value, add;
    const char* text;
  };
  // The text is the sum followed by the bonus: 12 and 2 give "14(+2)", and a bonus of 0 drops the
  // bracket. The fractions 1.5 and 0.25 are exact in binary, so "1.75" involves no rounding.
  for (const Sum& s : {Sum{12, 2, "14(+2)"}, Sum{12, 0, "12"}, Sum{1.5f, 0.25f, "1.75(+0.25)"}}) {
    pop->MakeSumText(chosenTexts.health, s.value, s.add);
    EXPECT_EQ(chosenTexts.health->text, s.text);
  }
}

TEST_F(WeaponPop, EachToolSlotKindShowsItsIcon) {
  struct Case {
    const char* code;
    const char* icon;
  };
  // WP_KMD_001 is a Fuel weapon, 002 a Bullet one, 003 a Knife one.
  for (const Case& c :
       {Case{"WP_KMD_001", "UI/ToolKind/Fuel"}, Case{"WP_KMD_002", "UI/ToolKind/Bullet"},
        Case{"WP_KMD_003", "UI/ToolKind/Knife"}}) {
    // Without a linked tool the mark stays visible and shows which kind of tool the weapon takes.
    pop->SetInfoPick(c.code, 1, false, 0);
    EXPECT_TRUE(pop->objPickToolImg->activeSelf());
    EXPECT_EQ(pop->uiPickToolImg->sprite, c.icon);
  }
}

TEST_F(WeaponPop, ASlotKindWithoutAnIconKeepsThePreviousImage) {
  // Kinds 0 and above 6 have no icon: the mark shows with the image it had. No shipped weapon
  // has such a kind, so the loaded row is changed for the test (the tables die with it).
  const WeaponData& fuel = rss->GetWeaponData("WP_KMD_001");
  for (EToolType kind : {EToolType::None, EToolType::Engine, EToolType::Hydraulic}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Showing the Knife weapon first gives each round a known previous image; otherwise the check
    // at the end would depend on the round before.
    pop->SetInfoPick("WP_KMD_003", 1, false, 0);
    ASSERT_EQ(pop->uiPickToolImg->sprite, "UI/ToolKind/Knife");
    const_cast<WeaponData&>(rss->GetWeaponData("WP_KMD_001")).eToolType = kind;
    // Hidden on purpose, so that finding it active afterwards proves SetInfoPick switched it on.
    pop->objPickToolImg->SetActive(false);
    pop->SetInfoPick("WP_KMD_001", 1, false, 0);
    EXPECT_TRUE(pop->objPickToolImg->activeSelf());
    EXPECT_EQ(pop->uiPickToolImg->sprite, "UI/ToolKind/Knife");
  }
  const_cast<WeaponData&>(fuel).eToolType = EToolType::Fuel;
}

TEST_F(WeaponPop, TogglesReportToTheirGroup) {
  ToggleSelecter* front = Selecter("F1R1");
  front->toggle->SetIsOn(true);
  EXPECT_EQ(group->selectKey, "Slot_F1R1");
  EXPECT_TRUE(front->isOn);
  group->gameObject()->SetName("Group_Weapons");
  // The group's name is given without its "Group_" prefix, and, as the checks below show, only
  // while one of its toggles is on.
  EXPECT_EQ(group->GetSelectToggle(), "Weapons");
  front->toggle->SetIsOn(false);
  EXPECT_FALSE(front->isOn);
  EXPECT_EQ(group->GetSelectKey(), "");
  EXPECT_EQ(group->GetSelectToggle(), "");
  // SelectToggle takes the full object name with its prefix, while ManualSelect below takes the
  // bare slot key.
  group->SelectToggle("Slot_C");
  EXPECT_EQ(group->selectKey, "Slot_C");
  // Only the first toggle of a key is switched on; the others are not touched.
  pop->ManualSelect("B1L1");
  EXPECT_TRUE(Selecter("B1L1")->toggle->isOn);
  EXPECT_FALSE(front->toggle->isOn);
}

TEST_F(WeaponPop, ThePreviewReplacesWhatLayBelowItsParent) {
  // The canvas is written with sorting order 3, so the 180 found at the end must have been set
  // while the preview was assembled.
  content->Write(std::string("prefabs/Preview/") + kBodyKey + ".json",
                 R"({ "object": { "name": "Preview", "layer": "UI",
                      "components": [ { "type": "Canvas", "sortingOrder": 3 } ] } })");
  ui->bodyPath = "Preview/";
  GameObject* parent = GameObject::Create("PreviewParent");
  GameObject* old = ChildObject(parent, "Old");
  ChildObject(old, "OldChild");
  ui->StartRoutine(ui->AssembleMecha(parent));
  // The assembly runs as a routine, so frames have to pass before its result can be checked.
  harness->Step(2);
  // SetUp has already stored a body here, so this check alone proves little. The parent check
  // below does: SetUp's body was never placed under PreviewParent.
  ASSERT_TRUE(ui->objMechaBody);
  EXPECT_EQ(parent->transform()->childCount(), 1u);
  EXPECT_EQ(ui->objMechaBody->transform()->parent(), parent->transform());
  EXPECT_EQ(ui->objMechaBody->GetComponent<kx::Canvas>()->sortingOrder, 180);
}

TEST_F(WeaponPop, TheCloseButtonsResumeAndOnlyTakeAnOfferedWeapon) {
  const std::size_t owned = state->user.invenWeaponItems.size();
  // Pausing before each close gives the time scale check its meaning: 1 afterwards shows that the
  // button resumed the game.
  core->GamePause();
  ui->CloseGetWeaponPop();
  EXPECT_FALSE(ui->objWeaponGetPop->activeSelf());
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_EQ(state->user.invenWeaponItems.size(), owned);

  ui->objWeaponGetPop->SetActive(true);
  core->GamePause();
  ui->CloseGetWeaponPopWithGet();  // nothing offered: nothing added
  EXPECT_EQ(state->user.invenWeaponItems.size(), owned);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);

  // The hub's own pickWeaponCode decides what is taken; the pop-up's Init is not called in this
  // test.
  ui->pickWeaponCode = "WP_KMD_002";
  // The last close switched the pop-up off. It is opened again so that finding it inactive later
  // is the work of this close.
  ui->objWeaponGetPop->SetActive(true);
  core->GamePause();
  ui->CloseGetWeaponPopWithGet();
  EXPECT_FALSE(ui->objWeaponGetPop->activeSelf());
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  ASSERT_EQ(state->user.invenWeaponItems.size(), owned + 1);
  const InvenItem& got = state->user.invenWeaponItems.back();
  EXPECT_EQ(got.itemcode, "WP_KMD_002");
  EXPECT_EQ(got.level, 1);
  // The id is made when the weapon is taken, so the test can ask only that it is not zero.
  EXPECT_NE(got.id, 0);
}
