/*
 * Builds by hand the scene objects the weapons page needs and gives a test short helpers to set up
 * the player and read the outcome. SetUp makes the lobby before the page, since the page hangs
 * under the lobby's object. A test then fills the player's lists and wallet, calls RecordRows
 * where the rows are to count, and drives the page. RowRecorder turns the item, wallet and
 * assembly calls it receives into lines of `rows`. Cards, warnings and visibility are read back
 * from the live objects at the moment of asking.
 */
#pragma once
// The weapons page built in code as the lobby scene carries it: a lobby controller whose preview
// body has the weapon slots "B1", "B2" and "C", the page with its card templates, info panel,
// slot buttons "WeaponSlot_<key>" and overlay buttons "EquipSlot_<key>" (also one for "D", a slot
// the body lacks), the warning and sell pop-ups, and the floating-number templates; a player
// holding only what each test gives, and a logged-in stand-in writing down every row it is sent, in
// order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/connect_point.h"
#include "battle/weapon_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/button_selecter.h"
#include "equipment/button_selecter_group.h"
#include "equipment/equip_selecter.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/mecha_body_image.h"
#include "equipment/num_text.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "foundation/text/localized_text.h"
#include "lobby/lobby_ui.h"
#include "lobby/warning_pop.h"
#include "state/e_table_name.h"
#include "state/state_server_sync.h"
#include "tests/lobby/lobby_clock_fixture.h"
#include "tests/lobby/lobby_page_fixture.h"

namespace equipment_test {

using lobby_test::Child;
using lobby_test::TextChild;

/// Logged in; writes down every row it is sent, one line each.
class RowRecorder final : public NullStateServerSync {
 public:
  // The list belongs to the fixture; the recorder holds a plain pointer to it and must not write
  // once it is gone.
  explicit RowRecorder(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void InsertItem(ETableName table, const InvenItem& item) override { Add("insert", table, item); }
  void UpdateItem(ETableName table, const InvenItem& item) override { Add("update", table, item); }
  void DeleteItem(ETableName table, const InvenItem& item) override { Add("delete", table, item); }
  // Writes down gold and KMD alone, so a change of the account level or of another field would not
  // be seen in the rows.
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("User_asset gold=" + std::to_string(u.gold) +
                      " kmd=" + std::to_string(u.brandValue_KMD));
  }
  void UpdateAssembleData(const MechaData& data) override {
    // One line holds all slots in list order, such as "Assemble_table C=2 B1=3". With no slot left
    // it is the table name alone, which is how the release of the last weapon looks.
    std::string line = "Assemble_table";
    for (const ConnectKeyData& slot : data.weaponKeyList)
      line += " " + slot.slotKey + "=" + std::to_string(slot.weaponData.id);
    lines_->push_back(line);
  }

 private:
  // The value is written when it is not 0 and "seen" when isNewCheck is set, which keeps other
  // lines short. A level 3 weapon with value 7 gives "WeaponItem_table update WP_KMD_001 id=1
  // level=3 parts=0 value=7 seen". Tests compare these strings whole, so a change of format breaks
  // their expectations.
  void Add(const char* what, ETableName table, const InvenItem& item) {
    lines_->push_back(std::string(ETableNameText(table)) + " " + what + " " + item.itemcode +
                      " id=" + std::to_string(item.id) + " level=" + std::to_string(item.level) +
                      " parts=" + std::to_string(item.parts) +
                      (item.value != 0 ? " value=" + std::to_string(item.value) : "") +
                      (item.isNewCheck ? " seen" : ""));
  }
  std::vector<std::string>* lines_;
};

inline kx::GameObject* ButtonChild(kx::GameObject* parent, const std::string& name) {
  kx::GameObject* obj = Child(parent, name);
  // The image sits on the same object as the button; BuildPage later fetches it from the action
  // button with GetComponent.
  obj->AddComponent<kx::Image>();
  obj->AddComponent<kx::Button>();
  return obj;
}

/// A weapon card template as the card templates carry it (five grade badges).
inline kx::GameObject* MakeCardTemplate(kx::GameObject* parent, const std::string& name) {
  kx::GameObject* root = Child(parent, name);
  root->AddComponent<kx::Image>();
  auto* card = root->AddComponent<WeaponItem>();
  card->uiBtn = root->AddComponent<kx::Button>();
  card->objSelectMark = Child(root, "Select");
  card->objEquipMark = Child(root, "Equip");
  card->uiItemImage = Child(root, "Icon")->AddComponent<kx::Image>();
  card->uiLevel = TextChild(root, "Level");
  card->uiCP = TextChild(root, "CP");
  card->frame = Child(root, "Frame")->AddComponent<kx::Image>();
  card->uiStarFrame = Child(root, "Badges")->AddComponent<kx::Image>();
  for (int g = 0; g < 5; ++g)
    card->objGrade.emplace_back(
        Child(card->uiStarFrame->gameObject(), "Grade" + std::to_string(g)));
  card->objEquipBtn = ButtonChild(root, "EquipBtn");
  card->objReleaseBtn = ButtonChild(root, "ReleaseBtn");
  card->objStatusBtn = ButtonChild(root, "StatusBtn");
  card->objBlackFrame = Child(root, "Black");
  card->attackText = TextChild(root, "Attack");
  card->penetrateText = TextChild(root, "Penetrate");
  card->objUpgradeParticle = Child(root, "Particle");
  card->objNewCardFrame = Child(root, "NewCard");
  card->objUpIcon = Child(root, "UpIcon");
  card->objUpIcon->AddComponent<kx::Image>();
  // Particle, new-card frame and up arrow start hidden, so a test that finds one shown knows that
  // the code under test turned it on.
  card->objUpgradeParticle->SetActive(false);
  card->objNewCardFrame->SetActive(false);
  card->objUpIcon->SetActive(false);
  return root;
}

/// The page, the lobby and the pop-ups; the player's weapons, parts and slots emptied.
class WeaponsPageTest : public LobbyClockTest {
 protected:
  void SetUp() override {
    LobbyClockTest::SetUp();
    state->user.fillData = true;  // as after the start-up load: save points write the file
    UserData& u = state->user;
    u.invenWeaponItems.clear();
    u.invenWeaponPartItems.clear();
    u.assembleData.weaponKeyList.clear();
    u.firstExample.wp_FirstLevelUp = true;  // the explainer has its own test
    BuildLobby();
    BuildPage();
  }

  void BuildLobby() {
    kx::GameObject* root = kx::GameObject::Create("Lobby");
    lobby = root->AddComponent<LobbyUI>();
    lobby->objLeftSideBar = Child(root, "LeftSideBar");
    lobby->objWeaponDot = Child(root, "WeaponDot");
    lobby->ui_Upgrade = "UI/Lobby/Btn_Upgrade";
    lobby->ui_Making = "UI/Lobby/Btn_Making";
    kx::GameObject* pop = Child(root, "WarningPop");
    auto* warning = pop->AddComponent<WarningPop>();
    // The texts are wired before Init runs, and the pop-up is hidden afterwards so that Warning()
    // starts out empty.
    warning->titleText = TextChild(pop, "Title")->gameObject()->AddComponent<LocalizedText>();
    warning->descriptionText = TextChild(pop, "Desc")->gameObject()->AddComponent<LocalizedText>();
    warning->Init();
    pop->SetActive(false);
    // Goes through pointers to members, so one loop body builds both templates: objNumPlus gets
    // the object NumPlus and objNumMinus gets NumMinus. Each is hidden once its NumText has its
    // text.
    for (auto [field, name] : {std::pair{&LobbyUI::objNumPlus, "NumPlus"},
                               std::pair{&LobbyUI::objNumMinus, "NumMinus"}}) {
      kx::GameObject* number = Child(root, name);
      number->AddComponent<NumText>()->uiNum = TextChild(number, "Num");
      number->SetActive(false);
      lobby->*field = number;
    }
    // The previewed body: kept inactive so that it builds no preview of its own.
    body = Child(root, "Body");
    body->SetActive(false);
    auto* image = body->AddComponent<MechaBodyImage>();
    auto* system = Child(body, "Weapons")->AddComponent<WeaponSystem>();
    // These keys decide where a weapon can go. The page also has buttons for D, which lets tests
    // press a slot that must be refused.
    for (const char* key : {"B1", "B2", "C"}) {
      auto* point = Child(system->gameObject(), key)->AddComponent<ConnectPoint>();
      point->connectKey = key;
      system->weaponConnectPoints.emplace_back(point);
    }
    image->weaponSystem = system;
    lobby->objMechaBody = body;
  }

  void BuildPage() {
    kx::GameObject* root = Child(lobby->gameObject(), "WeaponsPage");
    // The root stays inactive until the last line of this method, so the page is not switched on
    // with half its fields still empty.
    root->SetActive(false);
    page = root->AddComponent<WeaponsPage>();
    page->key = "WeaponsPage";
    kx::GameObject* grid = Child(root, "Cards");
    grid->AddComponent<kx::GridLayoutGroup>();
    page->contentsLayout = grid;
    kx::GameObject* templates = Child(root, "Templates");
    templates->SetActive(false);
    page->objWeaponItem = MakeCardTemplate(templates, "WeaponItem");
    page->objWeaponPartItem = MakeCardTemplate(templates, "WeaponPartItem");
    page->uiItemName = TextChild(root, "ItemName");
    page->uiPriceNut = TextChild(root, "PriceNut");
    page->uiPriceStone = TextChild(root, "PriceStone");
    page->uiPricePiece = TextChild(root, "PricePiece");
    page->uiStoneSprite = Child(root, "StoneIcon")->AddComponent<kx::Image>();
    page->uiPieceSprite = Child(root, "PieceIcon")->AddComponent<kx::Image>();
    page->objLimitFrame = Child(root, "LimitFrame");
    page->uiLimitLevel = TextChild(page->objLimitFrame.Get(), "LimitLevel");
    page->objActionBtn = ButtonChild(root, "ActionBtn");
    page->objMaterialFrame = Child(root, "MaterialFrame");
    page->upgradeText =
        TextChild(page->objActionBtn.Get(), "Label")->gameObject()->AddComponent<LocalizedText>();
    page->uiButton = page->objActionBtn->GetComponent<kx::Image>();
    page->uiTotalCP = TextChild(root, "TotalCP");
    // No preview anchor: the body above stands for the preview the lobby shows.
    kx::GameObject* slots = Child(root, "Slots");
    // One button more than the body has slots. The name prefix matters, since GetSelectKey gives
    // back the whole name, such as WeaponSlot_C.
    for (const char* key : {"B1", "B2", "C", "D"}) {
      kx::GameObject* button = ButtonChild(slots, std::string("WeaponSlot_") + key);
      auto* selecter = button->AddComponent<ButtonSelecter>();
      selecter->objEnableMark = Child(button, "Enable");
      selecter->objCheckMark = Child(button, "Check");
    }
    page->selecterGroup = slots->AddComponent<ButtonSelecterGroup>();
    kx::GameObject* overlay = Child(root, "Equip");
    auto* group = overlay->AddComponent<EquipSelecterGroup>();
    group->objCancelFrame = Child(overlay, "CancelFrame");
    group->objBtns = Child(overlay, "Btns");
    group->objEquipText = Child(overlay, "EquipText");
    for (const char* key : {"B1", "B2", "C", "D"}) {
      kx::GameObject* button = ButtonChild(group->objBtns.Get(), std::string("EquipSlot_") + key);
      button->AddComponent<EquipSelecter>()->objEnableMark = Child(button, "Enable");
    }
    page->equipGroup = group;
    page->objWeaponEquipPage = Child(root, "EquipPage");
    page->objToolEquipPage = Child(root, "ToolEquipPage");
    page->objToolImg = Child(root, "ToolImg");
    page->uiToolImg = page->objToolImg->AddComponent<kx::Image>();
    page->objToolText = Child(root, "ToolText");
    page->objBrandPopup = Child(root, "BrandPopup");
    page->objWeaponPopup = Child(root, "WeaponPopup");
    page->brandText = TextChild(root, "BrandText")->gameObject()->AddComponent<LocalizedText>();
    page->brandImage = Child(root, "BrandImage")->AddComponent<kx::Image>();
    page->weaponText = TextChild(root, "WeaponText")->gameObject()->AddComponent<LocalizedText>();
    page->weaponImage = Child(root, "WeaponImage")->AddComponent<kx::Image>();
    page->imgKMD = "UI/Equipment/Emblem_KMD";
    page->objSellPop = Child(root, "SellPop");
    page->objSellPop->SetActive(false);
    page->uiSellPrice = TextChild(page->objSellPop.Get(), "Price");
    page->uiSellItemName = TextChild(page->objSellPop.Get(), "Name");
    page->uiSellItemImage = Child(page->objSellPop.Get(), "Image")->AddComponent<kx::Image>();
    root->SetActive(true);
  }

  // --- the player ---------------------------------------------------------------------------
  static InvenItem Entry(const std::string& code, std::int64_t id, int level, bool seen) {
    // Weapons and part stacks share this type and this start; the fields not set here keep their
    // defaults.
    InvenItem e;
    e.id = id;
    e.itemcode = code;
    e.level = level;
    e.isNewCheck = seen;
    return e;
  }
  // Returns the entry in the player's list, not a copy, so a test can go on editing it. Use it
  // before the next weapon is added, as growing the list may move the entries.
  InvenItem& GiveWeapon(const std::string& code, std::int64_t id, int level, bool seen = true) {
    InvenItem w = Entry(code, id, level, seen);
    w.isCompleteItem = true;
    return state->user.invenWeaponItems.emplace_back(w);
  }
  // Mind the order of the arguments: the number of parts comes before the level. GiveParts(code,
  // 5, n, 10) is stack 5 with n parts at level 10.
  InvenItem& GiveParts(const std::string& code, std::int64_t id, int parts, int level = 1,
                       bool seen = true) {
    InvenItem p = Entry(code, id, level, seen);
    p.parts = parts;
    return state->user.invenWeaponPartItems.emplace_back(p);
  }
  // Writes the slot straight into the assembly without the page's rules: an earlier entry for the
  // same slot or weapon stays. Code and level are copied from the owned weapon, so call GiveWeapon
  // first; with an unknown id the slot is still added, holding just its key and that id.
  void Slot(const std::string& key, std::int64_t id) {
    ConnectKeyData slot;
    slot.slotKey = key;
    slot.weaponData.id = id;
    for (const InvenItem& w : state->user.invenWeaponItems)
      if (w.id == id) {
        slot.weaponData.key = w.itemcode;
        slot.weaponData.level = w.level;
      }
    state->user.assembleData.weaponKeyList.push_back(slot);
  }
  // Weapons cannot be upgraded or made above the account level. The default of 30 leaves room,
  // while a test of the cap passes its own, such as 3 for a level 2 weapon.
  void SetWallet(std::int64_t gold, std::int64_t kmd, int accountLevel = 30) {
    state->user.gold = gold;
    state->user.brandValue_KMD = kmd;
    state->user.level = accountLevel;
  }
  // Starts recording from this point on. It does not empty `rows`, so a test that records more
  // than once clears the list itself.
  void RecordRows() { state->SetServerSync(std::make_unique<RowRecorder>(&rows)); }

  // --- the page -------------------------------------------------------------------------------
  WeaponItem* Card(std::int64_t id) {
    // Null when the page holds no card with this id, which is how a test sees that a sold weapon
    // is gone. The grid is rebuilt after actions, so fetch the pointer again rather than keep it.
    const auto it = page->dicItems.find(id);
    return it == page->dicItems.end() ? nullptr : dynamic_cast<WeaponItem*>(it->second.Get());
  }
  /// The ids of the cards in grid order.
  std::vector<std::int64_t> GridOrder() {
    std::vector<std::int64_t> out;
    kx::Transform* grid = page->contentsLayout->transform();
    for (std::size_t i = 0; i < grid->childCount(); ++i)
      if (auto* card = grid->GetChild(i)->gameObject()->GetComponent<WeaponItem>())
        out.push_back(card->item.id);
    return out;
  }
  /// The floating numbers under the total CP text, by their text.
  std::vector<std::string> FloatingNumbers() {
    std::vector<std::string> out;
    for (NumText* n : page->uiTotalCP->gameObject()->GetComponentsInChildren<NumText>(true))
      out.push_back(n->uiNum->text);
    return out;
  }
  // An empty reference counts as hidden, so the check also works on a field that holds no object.
  static bool Shown(const kx::Ref<kx::GameObject>& obj) { return obj && obj->activeSelf(); }
  // Needs both the button and the material frame; a false result says that at least one of them is
  // hidden, not which.
  bool ActionShown() const { return Shown(page->objActionBtn) && Shown(page->objMaterialFrame); }
  /// The warning the pop-up shows now ("" when hidden): its text key.
  std::string Warning() const {
    // No pop-up instance and a hidden pop-up both read as no warning. The key is returned instead
    // of the displayed text, so expectations do not depend on a language.
    WarningPop* pop = WarningPop::instance.Get();
    if (pop == nullptr || !pop->gameObject()->activeSelf()) return "";
    return pop->descriptionText->key;
  }

  LobbyUI* lobby = nullptr;
  kx::GameObject* body = nullptr;
  WeaponsPage* page = nullptr;
  std::vector<std::string> rows;
};

}  // namespace equipment_test
