// The machine preview and the weapons page's two slot pickers. In the shipped lobby: a body with
// fewer slots drops the weapons of the missing ones (in memory, nothing saved), matching entries
// keep their order, the wheel turns with the main page's anchor only, wheel units and weapons
// sit on the body's points, and the slot buttons select, deselect, light an empty slot and keep
// still while the page is busy. On a bare engine: the pickers' keys and group operations. In a
// stage: only the stage's copy of the assembly is shortened, and the pick-up pop-up asks the
// preview body for its slots.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/connect_point.h"
#include "battle/mecha_factory.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "equipment/button_selecter.h"
#include "equipment/button_selecter_group.h"
#include "equipment/equip_selecter.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/item_base.h"
#include "equipment/mecha_body_image.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "equipment/wheel_image.h"
#include "lobby/lobby_ui.h"
#include "lobby/main_lobby.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/in_game_get_weapon_pop.h"
#include "tests/lobby/lobby_clock_fixture.h"
#include "tests/lobby/lobby_scene_fixture.h"
#include "tests/support/scratch_content.h"

namespace {

using kx::GameObject;

constexpr const char* kSlots = "Lobby/Pages/WeaponsPage/Content/Preview/Slots";
constexpr const char* kAllSlotBody = "BD_KMD_06_001";    // C, B2, B1L1, F1L1, B1R1, F1R1
constexpr const char* kThreeSlotBody = "BD_KMD_03_001";  // C, B2, B1L1

std::vector<std::string> SlotsOf(const MechaData& assembly) {
  std::vector<std::string> out;
  for (const ConnectKeyData& entry : assembly.weaponKeyList) out.push_back(entry.slotKey);
  return out;
}

/// The objects beside `body` (under its parent) that carry a T.
template <class T>
std::vector<T*> Beside(const GameObject& body) {
  std::vector<T*> out;
  const kx::Transform* parent = body.transform()->parent();
  for (std::size_t i = 0; parent != nullptr && i < parent->childCount(); ++i)
    if (T* found = parent->GetChild(i)->gameObject()->GetComponent<T>()) out.push_back(found);
  return out;
}

/// The player's assembly on `body` with one owned weapon per slot of `slots`, in that order.
void Assemble(StateManager& state, const std::string& body, const std::vector<std::string>& slots) {
  MechaData& a = state.user.assembleData;
  a.bodyData.key = body;
  a.weaponKeyList.clear();
  for (const std::string& slot : slots) {
    const std::int64_t id = state.NewItemId();
    state.AddWeaponItem("WP_KMD_002", id);
    ConnectKeyData entry;
    entry.slotKey = slot;
    entry.weaponData.key = "WP_KMD_002";
    entry.weaponData.id = id;
    entry.weaponData.level = 1;
    a.weaponKeyList.push_back(entry);
  }
}

class PreviewInLobby : public lobby_test::LobbySceneTest {
 protected:
  /// The page clones this bare card for every weapon: these tests need the cards, not their
  /// looks.
  void BareCards() {
    auto* page = dynamic_cast<WeaponsPage*>(LobbyUI::instance->dicPageList.at("WeaponsPage").Get());
    ASSERT_NE(page, nullptr);
    GameObject* card = GameObject::Create("BareCard");
    card->SetActive(false);
    WeaponItem* item = card->AddComponent<WeaponItem>();
    GameObject* mark = GameObject::Create("SelectMark");
    mark->transform()->SetParent(card->transform(), false);
    item->objSelectMark = mark;
    page->objWeaponItem = card;
  }
  void OpenWeaponsPage() {
    LobbyUI::instance->OpenPage("WeaponsPage");
    h->Step(3);
    ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "WeaponsPage");
  }
  WeaponsPage* Page() const { return WeaponsPage::instance.Get(); }
  GameObject* Body() const { return LobbyUI::instance->objMechaBody.Get(); }
  ButtonSelecter* SlotButton(const std::string& key) const {
    GameObject* obj = h->Find(std::string(kSlots) + "/WeaponSlot_" + key);
    return obj != nullptr ? obj->GetComponent<ButtonSelecter>() : nullptr;
  }
  void Click(const std::string& key) {
    ButtonSelecter* button = SlotButton(key);
    ASSERT_NE(button, nullptr) << key;
    button->button->onClick.Invoke();
    h->Step();
  }
  std::int64_t IdIn(const std::string& slot) const {
    for (const ConnectKeyData& e : state->user.assembleData.weaponKeyList)
      if (e.slotKey == slot) return e.weaponData.id;
    return 0;
  }
};

// A body change to one with fewer slots: the next build (here the weapons page's) takes the
// weapons of the missing slots off; the page shows them unequipped. Nothing is saved for it.
TEST_F(PreviewInLobby, AFewerSlotBodyDropsTheMissingSlotsWeaponsAndSavesNothing) {
  Assemble(*state, kAllSlotBody, {"F1R1", "C", "B1R1", "B1L1"});
  LoadLobby();
  EXPECT_EQ(SlotsOf(state->user.assembleData),
            (std::vector<std::string>{"F1R1", "C", "B1R1", "B1L1"}));
  const std::int64_t dropped = IdIn("F1R1");
  const std::optional<UserData> before = Saved();
  RecordPushes();

  state->user.assembleData.bodyData.key = kThreeSlotBody;
  OpenWeaponsPage();
  EXPECT_EQ(SlotsOf(state->user.assembleData), (std::vector<std::string>{"C", "B1L1"}));
  ASSERT_NE(Page(), nullptr);
  EXPECT_FALSE(Page()->IsEquip(dropped));
  EXPECT_TRUE(Page()->IsCorrectSlot("B1L1"));
  EXPECT_FALSE(Page()->IsCorrectSlot("F1R1"));
  // Only the models of the kept slots were built.
  EXPECT_EQ(Beside<kx::RectTransform>(*Body()).size(), 1u + 1u + 2u);
  const std::optional<UserData> after = Saved();
  ASSERT_EQ(before.has_value(), after.has_value());
  if (after) {
    EXPECT_EQ(after->assembleData, before->assembleData);
  }
  EXPECT_TRUE(pushes.empty());
}

// Entries whose slots all exist keep their order whatever it is.
TEST_F(PreviewInLobby, MatchingEntriesKeepTheirOrder) {
  const std::vector<std::vector<std::string>> orders = {
      {"C"}, {"F1R1", "C"}, {"B1L1", "F1L1", "C", "F1R1", "B1R1"}, {}};
  bool loaded = false;
  for (const std::vector<std::string>& order : orders) {
    Assemble(*state, kAllSlotBody, order);
    if (!loaded) {
      LoadLobby();
      loaded = true;
    } else {
      OpenWeaponsPage();
      LobbyUI::instance->OpenPage("MainLobby");
      h->Step(3);
    }
    EXPECT_EQ(SlotsOf(state->user.assembleData), order);
  }
}

// Wheel units and weapons sit on the body's points; the wheel is turned like the main page's
// anchor on the main page and not at all on the weapons page; it draws behind the body.
TEST_F(PreviewInLobby, PartsSitOnTheBodysPointsAndTheWheelTurnsOnlyOnTheMainPage) {
  Assemble(*state, kAllSlotBody, {"C", "F1R1"});
  LoadLobby();
  auto* main = dynamic_cast<MainLobby*>(LobbyUI::instance->dicPageList.at("MainLobby").Get());
  ASSERT_NE(main, nullptr);
  main->objPlayerPoint->transform()->SetLocalRotation(30.0f);
  LobbyUI::instance->OpenPage("WeaponsPage");
  h->Step(3);
  LobbyUI::instance->OpenPage("MainLobby");
  h->Step(3);

  GameObject* body = Body();
  ASSERT_NE(body, nullptr);
  const MechaBodyImage* image = body->GetComponent<MechaBodyImage>();
  ASSERT_NE(image, nullptr);
  const std::vector<WheelImage*> wheels = Beside<WheelImage>(*body);
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_FLOAT_EQ(wheels[0]->transform()->localRotation(), 30.0f);
  EXPECT_LT(wheels[0]->transform()->GetSiblingIndex(), body->transform()->GetSiblingIndex());
  ASSERT_FALSE(wheels[0]->connectPoints.empty());
  for (const kx::Ref<ConnectPoint>& unit : wheels[0]->connectPoints) {
    const ConnectPoint* target = image->wheelSystem->GetPoint(unit->connectKey);
    ASSERT_NE(target, nullptr) << unit->connectKey;
    const kx::Vector3 at = target->transform()->position();
    const kx::Vector3 got = unit->transform()->position();
    EXPECT_NEAR(got.x, at.x, 1e-3f) << unit->connectKey;
    EXPECT_NEAR(got.y, at.y, 1e-3f) << unit->connectKey;
  }
  // The weapons, in list order, after the body.
  std::vector<GameObject*> weapons;
  const kx::Transform* parent = body->transform()->parent();
  for (std::size_t i = body->transform()->GetSiblingIndex() + 1; i < parent->childCount(); ++i)
    weapons.push_back(parent->GetChild(i)->gameObject());
  ASSERT_EQ(weapons.size(), 2u);
  const std::vector<std::string> slots = {"C", "F1R1"};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ConnectPoint* point = nullptr;
    for (const kx::Ref<ConnectPoint>& p : image->weaponSystem->weaponConnectPoints)
      if (p->connectKey == slots[i]) point = p.Get();
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(weapons[i]->transform()->position().x, point->transform()->position().x, 1e-3f);
    EXPECT_NEAR(weapons[i]->transform()->position().y, point->transform()->position().y, 1e-3f);
  }

  OpenWeaponsPage();
  const std::vector<WheelImage*> unturned = Beside<WheelImage>(*Body());
  ASSERT_EQ(unturned.size(), 1u);
  EXPECT_FLOAT_EQ(unturned[0]->transform()->localRotation(), 0.0f);
}

// The same slot button twice selects the weapon in that slot, then deselects it; a button of a
// slot without a weapon lights, unmarks every card and hides the action frame.
TEST_F(PreviewInLobby, SlotButtonsSelectDeselectAndLightAnEmptySlot) {
  Assemble(*state, kAllSlotBody, {"C", "B1L1"});
  LoadLobby();
  BareCards();
  OpenWeaponsPage();
  ButtonSelecterGroup* group = Page()->selecterGroup.Get();
  ASSERT_NE(group, nullptr);
  const auto noCardMarked = [this] {
    for (const auto& [id, card] : Page()->dicItems)
      if (card && card->objSelectMark && card->objSelectMark->activeSelf()) return false;
    return true;
  };

  Click("F1R1");  // no weapon there
  EXPECT_TRUE(SlotButton("F1R1")->isOn);
  EXPECT_TRUE(SlotButton("F1R1")->objCheckMark->activeSelf());
  EXPECT_EQ(group->GetSelectKey(), "WeaponSlot_F1R1");
  EXPECT_EQ(Page()->GetSelectItem(), nullptr);
  EXPECT_FALSE(Page()->objActionBtn->activeSelf());

  Click("B1L1");
  EXPECT_FALSE(SlotButton("F1R1")->isOn);  // another key goes out
  EXPECT_FALSE(SlotButton("F1R1")->objCheckMark->activeSelf());
  ASSERT_NE(Page()->GetSelectItem(), nullptr);
  EXPECT_EQ(Page()->GetSelectItem()->item.id, IdIn("B1L1"));
  EXPECT_FALSE(noCardMarked());
  EXPECT_TRUE(SlotButton("B1L1")->isOn);
  EXPECT_EQ(group->GetSelectKey(), "WeaponSlot_B1L1");

  Click("B1L1");
  EXPECT_EQ(Page()->GetSelectItem(), nullptr);
  EXPECT_TRUE(noCardMarked());
  EXPECT_FALSE(SlotButton("B1L1")->isOn);
  EXPECT_FALSE(SlotButton("B1L1")->objCheckMark->activeSelf());
  EXPECT_EQ(group->GetSelectKey(), "");

  // From a selected weapon to an empty slot: every card unmarked, the action frame hidden.
  Click("C");
  EXPECT_FALSE(noCardMarked());
  Click("F1R1");
  EXPECT_TRUE(noCardMarked());
  EXPECT_FALSE(Page()->objActionBtn->activeSelf());
}

// While the page runs an operation, neither a slot button nor an overlay button acts.
TEST_F(PreviewInLobby, ClicksWaitWhileThePageIsBusy) {
  Assemble(*state, kAllSlotBody, {"C"});
  const std::int64_t spare = state->NewItemId();
  state->AddWeaponItem("WP_KMD_001", spare);
  LoadLobby();
  BareCards();
  OpenWeaponsPage();
  Page()->isProceeding = true;
  Click("C");
  EXPECT_FALSE(SlotButton("C")->isOn);
  EXPECT_EQ(Page()->GetSelectItem(), nullptr);

  Page()->isProceeding = false;
  EquipSelecterGroup* overlay = Page()->equipGroup.Get();
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(overlay->equipSelecters.empty());
  std::vector<std::string> keys;
  for (const kx::Ref<EquipSelecter>& s : overlay->equipSelecters) keys.push_back(s->slotKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"C", "B2", "B1L1", "F1L1", "B1R1", "F1R1"}));
  // Select the spare weapon by its card, then pick "B1L1" on the overlay while busy: nothing.
  Page()->WeaponBtnClick(spare);
  h->Step();
  ASSERT_NE(Page()->GetSelectItem(), nullptr);
  EquipSelecter* b1l1 = nullptr;
  for (const kx::Ref<EquipSelecter>& s : Page()->equipGroup->equipSelecters)
    if (s->slotKey == "B1L1") b1l1 = s.Get();
  ASSERT_NE(b1l1, nullptr);
  Page()->isProceeding = true;
  b1l1->GetEquipButton();
  EXPECT_EQ(IdIn("B1L1"), 0);
  Page()->isProceeding = false;
  b1l1->GetEquipButton();
  h->Step();
  EXPECT_EQ(IdIn("B1L1"), spare);
}

// --- the pickers on their own
// ---------------------------------------------------------------------

class Pickers : public LobbyClockTest {
 protected:
  static GameObject* ChildObject(GameObject* parent, const std::string& name) {
    GameObject* obj = GameObject::Create(name);
    obj->transform()->SetParent(parent->transform(), false);
    return obj;
  }
  /// A slot button named `name` below `parent`, with its marks.
  static ButtonSelecter* SlotButton(GameObject* parent, const std::string& name) {
    GameObject* obj = ChildObject(parent, name);
    obj->AddComponent<kx::Button>();
    ButtonSelecter* s = obj->AddComponent<ButtonSelecter>();
    s->objCheckMark = ChildObject(obj, "CheckMark");
    s->objCheckMark->SetActive(false);
    return s;
  }
};

TEST_F(Pickers, AButtonsKeyIsTheNamePartAfterTheFirstUnderscore) {
  struct Case {
    const char* name;
    const char* key;
  };
  const Case cases[] = {{"WeaponSlot_B2", "B2"}, {"EquipSlot_B1L1_Big", "B1L1"},
                        {"Slot_F1R1", "F1R1"},   {"NoKey", ""},
                        {"Trailing_", ""},       {"_C", "C"}};
  GameObject* root = GameObject::Create("Root");
  for (const Case& c : cases) {
    EXPECT_EQ(SlotButton(root, c.name)->slotKey, c.key) << c.name;
    GameObject* obj = ChildObject(root, c.name);
    obj->AddComponent<kx::Button>();
    EquipSelecter* e = obj->AddComponent<EquipSelecter>();
    e->SetUp();
    EXPECT_EQ(e->slotKey, c.key) << c.name;
  }
}

TEST_F(Pickers, TheSlotGroupLightsResetsAndAnswersItsKey) {
  GameObject* root = GameObject::Create("Group_Weapons");
  ButtonSelecter* c = SlotButton(root, "WeaponSlot_C");
  ButtonSelecter* left = SlotButton(root, "WeaponSlot_B1L1");
  GameObject* hidden = ChildObject(root, "Hidden");
  ButtonSelecter* twin = SlotButton(hidden, "Spare_B1L1");
  hidden->SetActive(false);
  ButtonSelecterGroup* group = root->AddComponent<ButtonSelecterGroup>();
  ASSERT_EQ(group->GetButtonSelecters().size(), 3u);  // the hidden one too
  EXPECT_EQ(group->GetSelectKey(), "");
  EXPECT_EQ(group->GetSelectButton(), "");

  // A click without a weapons page lights the button and tells nobody.
  c->button->onClick.Invoke();
  EXPECT_TRUE(c->isOn);
  EXPECT_TRUE(c->objCheckMark->activeSelf());
  EXPECT_EQ(group->GetSelectKey(), "WeaponSlot_C");
  EXPECT_EQ(group->GetSelectButton(), "Weapons");

  // The page's manual selection lights the first button of the key; the other key goes out,
  // a button of the same key is left alone; asking again keeps it lit.
  twin->isOn = true;
  group->ManualSelectButton("B1L1");
  EXPECT_TRUE(left->isOn);
  EXPECT_FALSE(c->isOn);
  EXPECT_FALSE(c->objCheckMark->activeSelf());
  EXPECT_TRUE(twin->isOn);
  group->ManualSelectButton("B1L1");
  EXPECT_TRUE(left->isOn);
  group->ManualSelectButton("F1R1");  // no such button
  EXPECT_EQ(group->GetSelectKey(), "WeaponSlot_B1L1");

  group->AllResetSelecters();
  for (ButtonSelecter* s : {c, left, twin}) {
    EXPECT_FALSE(s->isOn) << s->name();
    EXPECT_FALSE(s->objCheckMark->activeSelf()) << s->name();
  }
  EXPECT_EQ(group->selectKey, "");
  group->SelectButton("WeaponSlot_C");
  EXPECT_EQ(group->selectKey, "WeaponSlot_C");
  EXPECT_EQ(group->GetSelectKey(), "");  // nothing lit
}

// The overlay sets up its hidden buttons itself (they never wake on their own) and shows its
// three parts together.
TEST_F(Pickers, TheOverlaySetsUpHiddenButtonsAndShowsItsPartsTogether) {
  GameObject* root = GameObject::Create("Equip");
  GameObject* btns = ChildObject(root, "Btns");
  GameObject* obj = ChildObject(btns, "EquipSlot_F1L1");
  obj->AddComponent<kx::Button>();
  obj->AddComponent<EquipSelecter>();
  btns->SetActive(false);
  EquipSelecterGroup* group = root->AddComponent<EquipSelecterGroup>();
  group->objBtns = btns;
  group->objCancelFrame = ChildObject(root, "CancelFrame");
  group->objEquipText = ChildObject(root, "EquipText");
  ASSERT_EQ(group->equipSelecters.size(), 1u);
  EquipSelecter* button = group->equipSelecters[0].Get();
  EXPECT_EQ(button->slotKey, "F1L1");
  EXPECT_EQ(button->button.Get(), obj->GetComponent<kx::Button>());
  EXPECT_EQ(button->button->onClick.listenerCount(), 1u);

  group->EquipGroupSet(true);
  for (GameObject* part : {btns, group->objCancelFrame.Get(), group->objEquipText.Get()})
    EXPECT_TRUE(part->activeSelf()) << part->name();
  group->selectKey = "x";
  group->AllResetSelecters();
  EXPECT_EQ(group->selectKey, "");
  for (GameObject* part : {btns, group->objCancelFrame.Get(), group->objEquipText.Get()})
    EXPECT_FALSE(part->activeSelf()) << part->name();
  group->EquipCheckRoutine("F1L1");  // no weapons page: nothing to do, nothing logged
}

// --- in a stage
// ------------------------------------------------------------------------------------

class PreviewInStage : public LobbyClockTest {
 protected:
  void SetUp() override {
    LobbyClockTest::SetUp();
    ui = GameObject::Create("GameUI")->AddComponent<GameUI>();
    ui->bodyPath = "UI/Lobby/Body/";
    ui->wheelPath = "UI/Lobby/Wheel/";
    ui->weaponPath = "UI/Lobby/Weapon/";
    ui->objPoint = GameObject::Create("Point");
    ui->objPoint->transform()->SetLocalRotation(-15.0f);
    factory = GameObject::Create("MechaFactory")->AddComponent<MechaFactory>();
  }
  GameUI* ui = nullptr;
  MechaFactory* factory = nullptr;
};

TEST_F(PreviewInStage, OnlyTheStagesCopyIsShortenedAndThePopUpAsksThePreview) {
  Assemble(*state, kThreeSlotBody, {"F1R1", "C", "B1L1"});
  const MechaData lobbyCopy = state->user.assembleData;
  factory->inGamePlayer = lobbyCopy;
  GameObject* anchor = GameObject::Create("Anchor");
  GameObject* pop = GameObject::Create("WeaponGetPop");
  InGameGetWeaponPop* picker = pop->AddComponent<InGameGetWeaponPop>();
  EXPECT_FALSE(picker->IsCorrectSlot("C"));  // no preview yet

  ui->StartRoutine(ui->AssembleMecha(anchor));
  h->Step(3);
  ASSERT_TRUE(ui->objMechaBody);
  EXPECT_EQ(SlotsOf(factory->inGamePlayer), (std::vector<std::string>{"C", "B1L1"}));
  EXPECT_EQ(state->user.assembleData, lobbyCopy);
  const std::vector<WheelImage*> wheels = Beside<WheelImage>(*ui->objMechaBody);
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_FLOAT_EQ(wheels[0]->transform()->localRotation(), -15.0f);

  struct Case {
    const char* slot;
    bool has;
  };
  for (const Case& c : {Case{"C", true}, Case{"B1L1", true}, Case{"F1R1", false}, Case{"B2", true},
                        Case{"", false}}) {
    EXPECT_EQ(picker->IsCorrectSlot(c.slot), c.has) << c.slot;
    EXPECT_EQ(ui->objMechaBody->GetComponent<MechaBodyImage>()->IsCorrectWeaponSlot(c.slot), c.has)
        << c.slot;
  }
}

// A weapon model's canvases sort renderingOffset x 5 above their own order.
TEST_F(PreviewInStage, AWeaponsCanvasesRiseByItsPointsOffset) {
  GameObject* anchor = GameObject::Create("Anchor");
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(anchor->transform(), false);
  GameObject* weapons = GameObject::Create("WeaponSystem");
  weapons->transform()->SetParent(body->transform(), false);
  GameObject* slot = GameObject::Create("Slot_C");
  slot->transform()->SetParent(weapons->transform(), false);
  ConnectPoint* point = slot->AddComponent<ConnectPoint>();
  point->connectKey = "C";
  point->renderingOffset = 3;
  weapons->AddComponent<WeaponSystem>();
  MechaBodyImage* image = body->AddComponent<MechaBodyImage>();
  image->SetEnabled(false);

  // A weapon model with a canvas of its own and one inside.
  kx::test::ScratchContent content;
  content.Write("prefabs/Test/WP_TEST.json", R"({ "object": { "name": "WP_TEST",
      "components": [ { "type": "Canvas", "sortingOrder": 2 } ],
      "children": [ { "name": "Inner", "components": [ { "type": "Canvas", "sortingOrder": 7 } ] } ]
  } })");
  MechaData assembly;
  ConnectKeyData entry;
  entry.slotKey = "C";
  entry.weaponData.key = "WP_TEST";
  assembly.weaponKeyList = {entry};
  image->MountWeapons(assembly, "Test/");
  ASSERT_EQ(anchor->transform()->childCount(), 2u);
  GameObject* weapon = anchor->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(weapon->GetComponent<kx::Canvas>()->sortingOrder, 2 + 15);
  EXPECT_EQ(
      weapon->transform()->Find("Inner")->gameObject()->GetComponent<kx::Canvas>()->sortingOrder,
      7 + 15);
  EXPECT_EQ(assembly.weaponKeyList.size(), 1u);
}

}  // namespace
