// Tool links: the weapon, body and wheel sub-pages listing the tools of the shown slot, the three
// states (browsing, a tool selected, an unlink pending), the confirm that links (freeing the
// slot's old tool) or unlinks, the rows it sends in order and its save point, leaving, the body's
// tabs, the info panel and the tutorial's first card. After every confirm the link invariants hold
// over the whole record.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "equipment/body_item.h"
#include "equipment/equip_rules.h"
#include "equipment/release_tool_btn.h"
#include "equipment/tool_item.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapons_page_support.h"
#include "equipment/wheel_item.h"
#include "foundation/rules/util_function.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/tutorial_links.h"
#include "state/state_manager.h"
#include "tests/equipment/weapons_page_fixture.h"

namespace equipment_test {
namespace {

constexpr const char* kBulletWeapon = "WP_KMD_002";  // its tools are of type Bullet
constexpr const char* kKnifeWeapon = "WP_KMD_003";   // Knife: no test owns a Knife tool
constexpr const char* kBullet = "TO_WP_073";
constexpr const char* kBullet2 = "TO_WP_074";
constexpr const char* kFuel = "TO_WP_019";
constexpr const char* kBody = "BD_KMD_01_001";
constexpr const char* kEngine = "TO_BD_001";
constexpr const char* kShield = "TO_BD_019";
constexpr const char* kShield2 = "TO_BD_020";
constexpr const char* kCollector = "TO_BD_055";
constexpr const char* kWheel = "WH_KMD_001";  // Gear
constexpr const char* kGear = "TO_WH_001";
constexpr const char* kRoller = "TO_WH_019";

/// Logged in; writes down every row it is sent with the link fields it carries.
class LinkRows final : public NullStateServerSync {
 public:
  explicit LinkRows(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void UpdateItem(ETableName table, const InvenItem& item) override {
    std::string line = std::string(ETableNameText(table)) + " " + std::to_string(item.id) +
                       (item.isLinkTool ? " linked" : " free");
    for (const std::int64_t id : item.linkTools) line += " " + std::to_string(id);
    lines_->push_back(line);
  }
  void InsertItem(ETableName table, const InvenItem&) override {
    lines_->push_back("insert " + std::string(ETableNameText(table)));
  }
  void UpdateAssembleData(const MechaData&) override { lines_->push_back("Assemble_table"); }

 private:
  std::vector<std::string>* lines_;
};

/// The tool card template as the card templates carry it.
kx::GameObject* MakeToolTemplate(kx::GameObject* parent) {
  kx::GameObject* root = Child(parent, "ToolItem");
  root->AddComponent<kx::Image>();
  auto* card = root->AddComponent<ToolItem>();
  card->uiBtn = root->AddComponent<kx::Button>();
  card->objSelectMark = Child(root, "SelectMark");
  card->objEquipMark = Child(root, "EquipMark");
  card->uiItemImage = Child(root, "Icon")->AddComponent<kx::Image>();
  card->frame = Child(root, "Frame")->AddComponent<kx::Image>();
  card->frame->sprite = "template frame";
  for (int i = 0; i < 5; ++i) {
    card->objYellowGrade.emplace_back(Child(root, "Yellow_" + std::to_string(i)));
    card->objPurpleGrade.emplace_back(Child(root, "Purple_" + std::to_string(i)));
  }
  card->tool_Bullet = "frame Bullet";
  card->tool_Shield = "frame Shield";
  card->tool_Collector = "frame Collector";
  card->tool_Gear = "frame Gear";
  return root;
}

/// The four link invariants over the whole record: a tool sits in at most one slot; a tool is
/// flagged exactly when its id stands in a slot, and then holds that owner's id; the tool in a
/// slot is of the slot's type; an owner is flagged exactly when one of its slots holds a tool.
::testing::AssertionResult LinksHold(const UserData& u, const ResourceManager& rss) {
  struct Seat {
    std::int64_t owner;
    EToolType type;
  };
  std::map<std::int64_t, std::vector<Seat>> seats;
  std::string faults;
  const auto owner = [&](const InvenItem& o, int slots, auto typeOf) {
    bool any = false;
    for (int k = 0; k < slots; ++k) {
      const std::int64_t id = o.linkTools[static_cast<std::size_t>(k)];
      if (id == 0) continue;
      any = true;
      seats[id].push_back({o.id, typeOf(k)});
    }
    if (any != o.isLinkTool) faults += " owner " + std::to_string(o.id) + " flag";
  };
  for (const InvenItem& w : u.invenWeaponItems)
    owner(w, 1, [&](int) { return rss.GetWeaponData(w.itemcode).eToolType; });
  for (const InvenItem& w : u.invenWheelItems)
    owner(w, 1, [&](int) { return rss.GetWheelData(w.itemcode).eToolType; });
  for (const InvenItem& b : u.invenBodyItems) owner(b, 4, BodyToolPage::SlotToolType);
  for (const InvenItem& t : u.invenToolItems) {
    const auto found = seats.find(t.id);
    const std::size_t count = found == seats.end() ? 0 : found->second.size();
    const std::string id = " tool " + std::to_string(t.id);
    if (count > 1) faults += id + " in two slots";
    if (t.isLinkTool != (count == 1)) faults += id + " flag";
    if (count == 1) {
      const Seat& seat = found->second.front();
      if (t.linkTools[0] != seat.owner) faults += id + " owner id";
      if (rss.GetToolData(t.itemcode).eToolType != seat.type) faults += id + " type";
    } else if (t.linkTools[0] != 0) {
      faults += id + " keeps an owner id";
    }
    if (t.linkTools[1] != 0 || t.linkTools[2] != 0 || t.linkTools[3] != 0)
      faults += id + " more slots";
    if (found != seats.end()) seats.erase(found);
  }
  for (const auto& [id, list] : seats) faults += " slot holds missing tool " + std::to_string(id);
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults;
}

enum class Kind { Weapon, Body, Wheel };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Weapon:
      return "weapon";
    case Kind::Body:
      return "body";
    default:
      return "wheel";
  }
}

/// An owner of each kind with a tool of its slot's type (the body's: its Shield slot, 1).
struct OwnerCase {
  Kind kind;
  const char* owner;
  const char* tool;
  const char* table;
};
const OwnerCase kWeaponCase{Kind::Weapon, kBulletWeapon, kBullet, "WeaponItem_table"};
const OwnerCase kBodyCase{Kind::Body, kBody, kShield, "BodyItem_table"};
const OwnerCase kWheelCase{Kind::Wheel, kWheel, kGear, "WheelItem_table"};

class ToolLinks : public WeaponsPageTest {
 protected:
  void SetUp() override {
    WeaponsPageTest::SetUp();
    UserData& u = state->user;
    u.invenToolItems.clear();
    u.invenBodyItems.clear();
    u.invenWheelItems.clear();
    kx::GameObject* sub = page->objToolEquipPage.Get();
    sub->SetActive(false);
    weaponTools = BuildSubPage<WeaponToolPage>(sub);
    weaponTools->parentPage = page;
    bodyTools = BuildSubPage<BodyToolPage>(kx::GameObject::Create("BodyToolPage"));
    for (int n = 0; n < 4; ++n)
      bodyTools->checkList.emplace_back(
          Child(bodyTools->gameObject(), "Check" + std::to_string(n)));
    wheelTools = BuildSubPage<WheelToolPage>(kx::GameObject::Create("WheelToolPage"));
  }

  template <class Page>
  Page* BuildSubPage(kx::GameObject* root) {
    root->SetActive(false);
    auto* sub = root->AddComponent<Page>();
    kx::GameObject* grid = Child(root, "Cards");
    grid->AddComponent<kx::GridLayoutGroup>();
    sub->contentsLayout = grid;
    kx::GameObject* templates = Child(root, "Templates");
    templates->SetActive(false);
    sub->objToolItem = MakeToolTemplate(templates);
    kx::GameObject* release = Child(root, "ReleaseBtn");
    auto* button = release->AddComponent<ReleaseToolBtn>();
    button->objSelectMark = Child(release, "SelectMark");
    button->objSelectMark->SetActive(false);
    sub->releaseToolBtn = button;
    sub->uiName = TextChild(root, "Name");
    sub->uiTitle1 = TextChild(root, "Title1");
    sub->uiTitle2 = TextChild(root, "Title2");
    sub->uiTitle3 = TextChild(root, "Title3");
    sub->uiValue1 = TextChild(root, "Value1");
    sub->uiValue2 = TextChild(root, "Value2");
    sub->uiValue3 = TextChild(root, "Value3");
    return sub;
  }

  // --- the record ---------------------------------------------------------------------------
  InvenItem& GiveTool(const std::string& code, std::int64_t id) {
    return state->user.invenToolItems.emplace_back(Entry(code, id, 1, true));
  }
  InvenItem& GiveOwner(Kind kind, const std::string& code, std::int64_t id) {
    InvenItem o = Entry(code, id, 1, true);
    o.isCompleteItem = true;
    return List(kind).emplace_back(o);
  }
  std::vector<InvenItem>& List(Kind kind) {
    UserData& u = state->user;
    return kind == Kind::Weapon ? u.invenWeaponItems
           : kind == Kind::Body ? u.invenBodyItems
                                : u.invenWheelItems;
  }
  InvenItem* Find(std::vector<InvenItem>& list, std::int64_t id) {
    for (InvenItem& e : list)
      if (e.id == id) return &e;
    return nullptr;
  }
  InvenItem& Tool(std::int64_t id) { return *Find(state->user.invenToolItems, id); }
  InvenItem& Owner(Kind kind, std::int64_t id) { return *Find(List(kind), id); }
  /// Both sides of a link, as a former confirm left them.
  void Seat(Kind kind, std::int64_t ownerId, int slot, std::int64_t toolId) {
    InvenItem& o = Owner(kind, ownerId);
    o.linkTools[static_cast<std::size_t>(slot)] = toolId;
    o.isLinkTool = true;
    InvenItem& t = Tool(toolId);
    t.isLinkTool = true;
    t.linkTools[0] = ownerId;
  }

  // --- the sub-pages --------------------------------------------------------------------------
  /// A card of the owner's page as its page would pass it.
  template <class Card>
  Card* OwnerCard(const InvenItem& entry) {
    kx::GameObject* object = kx::GameObject::Create("OwnerCard");
    auto* card = object->AddComponent<Card>();
    card->SetItem(entry);
    return card;
  }
  /// Opens the sub-page of `kind` for owner `ownerId` (slot: the body's tab) as its page does.
  ToolLinkPage* Open(Kind kind, std::int64_t ownerId, int slot = 0) {
    const InvenItem& entry = Owner(kind, ownerId);
    if (kind == Kind::Weapon) {
      page->OpenPage();
      page->WeaponBtnClick(ownerId);
      page->OpenToolEquipPage();
      return weaponTools;
    }
    if (kind == Kind::Body) {
      bodyTools->gameObject()->SetActive(true);
      bodyTools->InitPage(OwnerCard<BodyItem>(entry), ownerId, slot);
      return bodyTools;
    }
    wheelTools->gameObject()->SetActive(true);
    wheelTools->InitPage(OwnerCard<WheelItem>(entry), ownerId);
    return wheelTools;
  }
  /// The listed tool ids in list order (cards are named by their place).
  static std::vector<std::int64_t> Listed(const ToolLinkPage* sub) {
    std::vector<std::pair<int, std::int64_t>> byPlace;
    for (const auto& [id, card] : sub->dicItems)
      if (card) byPlace.emplace_back(std::stoi(card->gameObject()->name()), id);
    std::sort(byPlace.begin(), byPlace.end());
    std::vector<std::int64_t> out;
    for (const auto& [place, id] : byPlace) out.push_back(id);
    return out;
  }
  static ToolItem* CardOf(const ToolLinkPage* sub, std::int64_t id) {
    const auto it = sub->dicItems.find(id);
    return it == sub->dicItems.end() ? nullptr : it->second.Get();
  }
  static std::vector<std::int64_t> Marked(const ToolLinkPage* sub) {
    std::vector<std::int64_t> out;
    for (const auto& [id, card] : sub->dicItems)
      if (card && Shown(card->objSelectMark)) out.push_back(id);
    return out;
  }
  static ::ItemBase* ReleaseRefersTo(const ToolLinkPage* sub) {
    return sub->releaseToolBtn->ItemBase.Get();
  }
  /// No player file, no rows, every sub-page closed and an empty record of owners and tools.
  void FreshCase() {
    std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
    std::filesystem::remove(SaveLoadData::PathOf(StateManager::backupFile));
    state->SetServerSync(nullptr);
    rows.clear();
    page->CloseToolEquipPage();
    bodyTools->gameObject()->SetActive(false);
    wheelTools->gameObject()->SetActive(false);
    UserData& u = state->user;
    u.invenToolItems.clear();
    u.invenWeaponItems.clear();
    u.invenBodyItems.clear();
    u.invenWheelItems.clear();
  }
  void RecordLinkRows() { state->SetServerSync(std::make_unique<LinkRows>(&rows)); }
  ::testing::AssertionResult Holds() { return LinksHold(state->user, *services.rss); }
  /// The player file holds the tools and owners as the record does.
  void ExpectSavedAsHeld() {
    const std::optional<UserData> saved = Saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->invenToolItems, state->user.invenToolItems);
    EXPECT_EQ(saved->invenWeaponItems, state->user.invenWeaponItems);
    EXPECT_EQ(saved->invenBodyItems, state->user.invenBodyItems);
    EXPECT_EQ(saved->invenWheelItems, state->user.invenWheelItems);
  }
  std::string Row(const char* table, std::int64_t id, bool linked,
                  std::array<std::int64_t, 4> links) {
    std::string line =
        std::string(table) + " " + std::to_string(id) + (linked ? " linked" : " free");
    for (const std::int64_t l : links) line += " " + std::to_string(l);
    return line;
  }

  WeaponToolPage* weaponTools = nullptr;
  BodyToolPage* bodyTools = nullptr;
  WheelToolPage* wheelTools = nullptr;
};

// --- the list ------------------------------------------------------------------------------------

// Only free tools of the slot's type and the tool of the shown slot get a card, in inventory
// order; the linked one carries the equip mark and the unlink button refers to it.
TEST_F(ToolLinks, ListHoldsFreeToolsOfTheSlotTypeAndTheSlotsOwnInInventoryOrder) {
  GiveOwner(Kind::Weapon, kBulletWeapon, 1);
  GiveOwner(Kind::Weapon, kBulletWeapon, 2);
  GiveTool(kBullet, 11);
  GiveTool(kBullet, 12);   // linked to the other weapon
  GiveTool(kFuel, 13);     // another type
  GiveTool(kBullet2, 14);  // in the slot
  GiveTool(kBullet, 15);
  GiveTool(kBullet, 16);  // a stray entry of the owner whose tool is not flagged
  Seat(Kind::Weapon, 2, 0, 12);
  Seat(Kind::Weapon, 1, 0, 14);
  Owner(Kind::Weapon, 1).linkTools[2] = 16;

  ToolLinkPage* sub = Open(Kind::Weapon, 1);
  EXPECT_EQ(Listed(sub), (std::vector<std::int64_t>{11, 14, 15}));
  for (const std::int64_t id : Listed(sub)) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Shown(CardOf(sub, id)->objEquipMark), id == 14);
    EXPECT_EQ(CardOf(sub, id)->frame->sprite, "frame Bullet");  // the weapon's cards: by type
  }
  EXPECT_EQ(ReleaseRefersTo(sub), CardOf(sub, 14));

  // A weapon whose type no owned tool has: an empty list, nothing to unlink.
  GiveOwner(Kind::Weapon, kKnifeWeapon, 3);
  page->CloseToolEquipPage();
  sub = Open(Kind::Weapon, 3);
  EXPECT_TRUE(sub->dicItems.empty());
  EXPECT_EQ(ReleaseRefersTo(sub), nullptr);

  // The wheel's cards keep the template's frame.
  GiveOwner(Kind::Wheel, kWheel, 5);
  GiveTool(kGear, 21);
  GiveTool(kRoller, 22);
  sub = Open(Kind::Wheel, 5);
  EXPECT_EQ(Listed(sub), (std::vector<std::int64_t>{21}));
  EXPECT_EQ(CardOf(sub, 21)->frame->sprite, "template frame");
}

// The body sub-page opened with a slot shows that tab and its mark; a tab switch rebuilds the
// list of the new slot's type, drops the selection and empties the panel.
TEST_F(ToolLinks, BodyTabsShowTheirSlotsType) {
  GiveOwner(Kind::Body, kBody, 1);
  GiveTool(kShield, 11);
  GiveTool(kCollector, 12);
  GiveTool(kEngine, 13);
  GiveTool(kShield2, 14);
  Seat(Kind::Body, 1, 1, 14);

  ToolLinkPage* sub = Open(Kind::Body, 1, 3);
  EXPECT_EQ(bodyTools->toolTabIndex, 3);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Shown(bodyTools->checkList[n]), n == 3) << n;
  EXPECT_EQ(Listed(sub), (std::vector<std::int64_t>{12}));
  EXPECT_EQ(CardOf(sub, 12)->frame->sprite, "frame Collector");

  sub->ToolBtnClick(12);
  ASSERT_EQ(sub->selectItem.Get(), CardOf(sub, 12));
  ASSERT_NE(sub->uiName->text, "");
  sub->ReleaseBtnClick();
  bodyTools->OpenSetToggleValue(1);
  EXPECT_EQ(Listed(sub), (std::vector<std::int64_t>{11, 14}));
  EXPECT_EQ(ReleaseRefersTo(sub), CardOf(sub, 14));
  EXPECT_EQ(sub->selectItem.Get(), nullptr);
  EXPECT_FALSE(sub->releaseCheck);
  EXPECT_FALSE(sub->releaseToolBtn->isSelect);
  EXPECT_EQ(sub->uiName->text, "");
  EXPECT_EQ(sub->uiTitle1->text, "");
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Shown(bodyTools->checkList[n]), n == 1) << n;
}

// --- the three states ----------------------------------------------------------------------------

// Card clicks select and deselect; an id without a card changes nothing; the unlink button
// takes every card mark off but keeps the selection and the panel; a click under a pending
// unlink ends it (a click on the kept selection deselects it); a confirm while browsing does
// nothing and saves nothing.
TEST_F(ToolLinks, SelectionAndPendingUnlink) {
  GiveOwner(Kind::Weapon, kBulletWeapon, 1);
  GiveTool(kBullet, 11);
  GiveTool(kBullet2, 12);
  GiveTool(kBullet, 13);
  Seat(Kind::Weapon, 1, 0, 11);
  ToolLinkPage* sub = Open(Kind::Weapon, 1);

  sub->ToolBtnClick(12);
  EXPECT_EQ(sub->selectItem.Get(), CardOf(sub, 12));
  EXPECT_EQ(Marked(sub), (std::vector<std::int64_t>{12}));
  const std::string name = sub->uiName->text;
  EXPECT_NE(name, "");
  sub->ToolBtnClick(999);  // no such card
  EXPECT_EQ(sub->selectItem.Get(), CardOf(sub, 12));
  EXPECT_EQ(Marked(sub), (std::vector<std::int64_t>{12}));

  sub->ReleaseBtnClick();
  EXPECT_TRUE(sub->releaseCheck);
  EXPECT_TRUE(sub->releaseToolBtn->isSelect);
  EXPECT_TRUE(Shown(sub->releaseToolBtn->objSelectMark));
  EXPECT_TRUE(Marked(sub).empty());
  EXPECT_EQ(sub->selectItem.Get(), CardOf(sub, 12));
  EXPECT_EQ(sub->uiName->text, name);

  sub->ToolBtnClick(12);  // the kept selection: deselected, the unlink no longer pending
  EXPECT_FALSE(sub->releaseCheck);
  EXPECT_FALSE(Shown(sub->releaseToolBtn->objSelectMark));
  EXPECT_EQ(sub->selectItem.Get(), nullptr);
  EXPECT_EQ(sub->uiName->text, "");

  const UserData before = state->user;
  RecordLinkRows();
  sub->EquipTool();
  EXPECT_EQ(state->user.invenToolItems, before.invenToolItems);
  EXPECT_EQ(state->user.invenWeaponItems, before.invenWeaponItems);
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(Saved().has_value());
  EXPECT_TRUE(weaponTools->gameObject()->activeSelf());

  // Unlink button, then a card: the confirm links that card instead of unlinking.
  sub->ReleaseBtnClick();
  sub->ToolBtnClick(13);
  sub->EquipTool();
  EXPECT_EQ(Owner(Kind::Weapon, 1).linkTools[0], 13);
  EXPECT_FALSE(Tool(11).isLinkTool);
  EXPECT_TRUE(Holds());
}

// Leaving the sub-page ends every state: opened again, nothing is pending or selected.
TEST_F(ToolLinks, LeavingEndsThePendingUnlink) {
  GiveOwner(Kind::Weapon, kBulletWeapon, 1);
  GiveTool(kBullet, 11);
  GiveTool(kBullet, 12);
  Seat(Kind::Weapon, 1, 0, 11);
  ToolLinkPage* sub = Open(Kind::Weapon, 1);
  sub->ToolBtnClick(12);
  sub->ReleaseBtnClick();
  page->CloseToolEquipPage();
  EXPECT_TRUE(sub->dicItems.empty());
  EXPECT_EQ(sub->selectItem.Get(), nullptr);
  EXPECT_EQ(ReleaseRefersTo(sub), nullptr);
  EXPECT_FALSE(sub->releaseCheck);
  EXPECT_FALSE(Shown(sub->releaseToolBtn->objSelectMark));

  sub = Open(Kind::Weapon, 1);
  EXPECT_FALSE(sub->releaseCheck);
  EXPECT_FALSE(sub->releaseToolBtn->isSelect);
  EXPECT_EQ(Listed(sub), (std::vector<std::int64_t>{11, 12}));
  sub->EquipTool();  // browsing: nothing
  EXPECT_TRUE(Tool(11).isLinkTool);
}

// --- confirming a link ---------------------------------------------------------------------------

// A link on each sub-page: into an empty slot, in place of the slot's tool (the old one set
// free, its row first), and the slot's own tool again (the record as it was, the rows still
// sent). The body's case links into its Shield slot while its Engine slot holds a tool: the
// slot takes the id. The sub-page hands back to its page; the file holds the record.
TEST_F(ToolLinks, LinkWritesBothSidesAndSendsTheRowsInOrder) {
  enum Step { IntoEmpty, Replace, Again };
  for (const OwnerCase& c : {kWeaponCase, kBodyCase, kWheelCase}) {
    for (const Step step : {IntoEmpty, Replace, Again}) {
      SCOPED_TRACE(std::string(KindName(c.kind)) + " step " + std::to_string(step));
      FreshCase();
      UserData& u = state->user;
      const int slot = c.kind == Kind::Body ? 1 : 0;
      GiveOwner(c.kind, c.owner, 1);
      GiveTool(c.tool, 11);
      GiveTool(c.tool, 12);
      if (c.kind == Kind::Body) {
        GiveTool(kEngine, 13);
        Seat(Kind::Body, 1, 0, 13);
      }
      if (step != IntoEmpty) Seat(c.kind, 1, slot, 11);
      const std::int64_t chosen = step == Again ? 11 : 12;
      ASSERT_TRUE(Holds());
      const UserData before = state->user;

      ToolLinkPage* sub = Open(c.kind, 1, slot);
      RecordLinkRows();
      sub->ToolBtnClick(chosen);
      sub->EquipTool();

      std::array<std::int64_t, 4> links{};
      if (c.kind == Kind::Body) links[0] = 13;
      links[static_cast<std::size_t>(slot)] = chosen;
      EXPECT_EQ(Owner(c.kind, 1).linkTools, links);
      EXPECT_TRUE(Owner(c.kind, 1).isLinkTool);
      EXPECT_TRUE(Tool(chosen).isLinkTool);
      EXPECT_EQ(Tool(chosen).linkTools[0], 1);
      if (step == Replace) {
        EXPECT_FALSE(Tool(11).isLinkTool);
      }
      if (step == Again) {
        EXPECT_EQ(u.invenToolItems, before.invenToolItems);
        EXPECT_EQ(List(c.kind), c.kind == Kind::Weapon ? before.invenWeaponItems
                                : c.kind == Kind::Body ? before.invenBodyItems
                                                       : before.invenWheelItems);
      }
      EXPECT_TRUE(Holds());
      std::vector<std::string> expected;
      if (step != IntoEmpty) expected.push_back(Row("ToolItem_table", 11, false, {}));
      expected.push_back("Assemble_table");
      expected.push_back(Row("ToolItem_table", chosen, true, {1, 0, 0, 0}));
      expected.push_back(Row(c.table, 1, true, links));
      EXPECT_EQ(rows, expected);
      ExpectSavedAsHeld();
      if (c.kind == Kind::Weapon) {
        EXPECT_FALSE(sub->gameObject()->activeSelf());  // closed by its page
        EXPECT_EQ(page->GetSelectItem(), Card(1));      // the page selected the owner again
      }
    }
  }
}

// --- confirming an unlink ------------------------------------------------------------------------

// The unlink on each sub-page: both sides cleared, the owner's row, the tool's row, then the
// assembly row; a body keeps its flag while another slot holds a tool. An unlink with an empty
// slot changes no record and still sends the assembly row and saves.
TEST_F(ToolLinks, UnlinkClearsBothSides) {
  for (const OwnerCase& c : {kWeaponCase, kWheelCase}) {
    SCOPED_TRACE(KindName(c.kind));
    FreshCase();
    GiveOwner(c.kind, c.owner, 1);
    GiveTool(c.tool, 11);
    Seat(c.kind, 1, 0, 11);
    ToolLinkPage* sub = Open(c.kind, 1);
    RecordLinkRows();
    sub->ReleaseBtnClick();
    sub->EquipTool();
    EXPECT_FALSE(Owner(c.kind, 1).isLinkTool);
    EXPECT_EQ(Owner(c.kind, 1).linkTools[0], 0);
    EXPECT_FALSE(Tool(11).isLinkTool);
    EXPECT_EQ(Tool(11).linkTools[0], 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(rows,
              (std::vector<std::string>{Row(c.table, 1, false, {}),
                                        Row("ToolItem_table", 11, false, {}), "Assemble_table"}));
    ExpectSavedAsHeld();
    if (c.kind == Kind::Weapon) {
      EXPECT_FALSE(sub->gameObject()->activeSelf());
      EXPECT_EQ(page->GetSelectItem(), nullptr);  // rebuilt, the owner not selected again
      EXPECT_NE(Card(1), nullptr);
    }
  }

  // A body with Engine and Shield tools: the first unlink keeps its flag, the second clears it.
  rows.clear();
  GiveOwner(Kind::Body, kBody, 2);
  GiveTool(kEngine, 21);
  GiveTool(kShield, 22);
  Seat(Kind::Body, 2, 0, 21);
  Seat(Kind::Body, 2, 1, 22);
  for (const int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    rows.clear();
    ToolLinkPage* sub = Open(Kind::Body, 2, slot);
    sub->ReleaseBtnClick();
    sub->EquipTool();
    EXPECT_EQ(Owner(Kind::Body, 2).isLinkTool, slot == 0);
    EXPECT_TRUE(Holds());
    const std::array<std::int64_t, 4> left =
        slot == 0 ? std::array<std::int64_t, 4>{0, 22, 0, 0} : std::array<std::int64_t, 4>{};
    EXPECT_EQ(rows, (std::vector<std::string>{Row("BodyItem_table", 2, slot == 0, left),
                                              Row("ToolItem_table", slot == 0 ? 21 : 22, false, {}),
                                              "Assemble_table"}));
  }
  ExpectSavedAsHeld();

  // Nothing in the slot: no record changes, the assembly row and the save all the same.
  std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
  rows.clear();
  const UserData before = state->user;
  ToolLinkPage* sub = Open(Kind::Body, 2, 3);
  sub->ReleaseBtnClick();
  sub->EquipTool();
  EXPECT_EQ(state->user.invenBodyItems, before.invenBodyItems);
  EXPECT_EQ(state->user.invenToolItems, before.invenToolItems);
  EXPECT_EQ(rows, (std::vector<std::string>{"Assemble_table"}));
  ExpectSavedAsHeld();
}

// --- the info panel ------------------------------------------------------------------------------

TEST_F(ToolLinks, InfoPanelTitlesAndFactorsByToolType) {
  ToolLinkPage* sub = weaponTools;
  struct Case {
    EToolType type;
    float ToolData::*factor;
    std::vector<std::string> titles;
    std::vector<std::string> values;
  } cases[] = {
      {EToolType::Bullet,
       &ToolData::attackDamage,
       {"공격력", "방어관통력", "공격속도"},
       {"1.25", "0", "0.9524"}},
      {EToolType::Engine, &ToolData::healthPoint, {"체력", "이동속도", ""}, {"1.25", "0", ""}},
      {EToolType::Collector,
       &ToolData::getMoney,
       {"재화증가", "경험치증가", ""},
       {"1.25", "0", ""}},
      {EToolType::Hydraulic,
       &ToolData::defensivePower,
       {"체력", "방어력", "이동속도"},
       {"0", "1.25", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ToolData row;
    row.eToolType = c.type;
    row.*(c.factor) = 1.25f;
    row.fireInterval = 0.9524f;
    sub->SetTitleText(c.type);
    sub->SetValueText(row);
    EXPECT_EQ(
        (std::vector<std::string>{sub->uiTitle1->text, sub->uiTitle2->text, sub->uiTitle3->text}),
        c.titles);
    EXPECT_EQ(
        (std::vector<std::string>{sub->uiValue1->text, sub->uiValue2->text, sub->uiValue3->text}),
        c.values);
  }
  // None leaves every text as it was.
  ToolData none;
  sub->SetTitleText(EToolType::None);
  sub->SetValueText(none);
  EXPECT_EQ(sub->uiTitle1->text, "체력");
  EXPECT_EQ(sub->uiValue2->text, "1.25");

  // A shipped tool: its first name and its own factors.
  sub->SetInfo(kShield);
  const ToolData& shield = services.rss->GetToolData(kShield);
  EXPECT_EQ(sub->uiName->text, weapons_page::ItemName(services.rss->GetToolInfo(kShield)));
  EXPECT_EQ(sub->uiValue1->text, equip::FactorText(shield.healthPoint));
  EXPECT_EQ(sub->uiValue3->text, "");
  sub->ClearInfo();
  EXPECT_EQ(sub->uiName->text + sub->uiTitle1->text + sub->uiValue1->text + sub->uiTitle3->text,
            "");
}

// --- the tutorial --------------------------------------------------------------------------------

// The tutorial opens the weapon sub-page through the weapons page, clicks `firstId` on
// `instance` and confirms: the first tool ever listed is linked. firstId is never reset.
TEST_F(ToolLinks, TutorialLinksTheFirstListedTool) {
  GiveOwner(Kind::Weapon, kBulletWeapon, 1);
  GiveOwner(Kind::Weapon, kBulletWeapon, 2);
  GiveTool(kFuel, 10);
  GiveTool(kBullet, 11);
  GiveTool(kBullet, 12);
  EXPECT_EQ(weaponTools->firstId, 0);
  Open(Kind::Weapon, 1);
  // Registered at the latest by its first showing.
  ASSERT_EQ(WeaponToolPage::instance.Get(), weaponTools);
  WeaponToolPage* tutorial = WeaponToolPage::instance.Get();
  EXPECT_EQ(tutorial->firstId, 11);
  tutorial->ToolBtnClick(tutorial->firstId);
  tutorial->EquipTool();
  EXPECT_EQ(Owner(Kind::Weapon, 1).linkTools[0], 11);
  EXPECT_TRUE(Holds());

  // The next opening lists 12 first; firstId stays, and a click on it (not listed) selects
  // nothing, so the confirm does nothing.
  Open(Kind::Weapon, 2);
  EXPECT_EQ(Listed(tutorial), (std::vector<std::int64_t>{12}));
  EXPECT_EQ(tutorial->firstId, 11);
  tutorial->ToolBtnClick(tutorial->firstId);
  tutorial->EquipTool();
  EXPECT_FALSE(Owner(Kind::Weapon, 2).isLinkTool);
}

// The tool-link chain through the tutorial's links: the weapons page opens the sub-page only for
// a selected weapon, the first listed tool is selected and linked, and a stale pick or a confirm
// with nothing selected is refused.
TEST_F(ToolLinks, TutorialLinksAnswerHowEachStepWent) {
  TutorialLinks& links = TutorialLinks::Current();
  GiveOwner(Kind::Weapon, kBulletWeapon, 1);
  GiveOwner(Kind::Weapon, kBulletWeapon, 2);
  GiveTool(kBullet, 11);
  page->OpenPage();
  EXPECT_EQ(links.OpenWeaponToolPage(), ETutoResult::Refused);  // no weapon selected
  EXPECT_FALSE(Shown(page->objToolEquipPage));
  EXPECT_EQ(links.WeaponToolBtnClick(11), ETutoResult::Refused);  // the sub-page is closed
  ASSERT_EQ(links.WeaponBtnClick(1), ETutoResult::Done);
  ASSERT_EQ(links.OpenWeaponToolPage(), ETutoResult::Done);
  EXPECT_TRUE(Shown(page->objToolEquipPage));
  EXPECT_EQ(links.WeaponEquipTool(), ETutoResult::Refused);  // no tool selected
  const std::int64_t first = links.WeaponToolFirstId();
  ASSERT_EQ(first, 11);
  EXPECT_EQ(links.WeaponToolBtnClick(99), ETutoResult::Refused);
  ASSERT_EQ(links.WeaponToolBtnClick(first), ETutoResult::Done);
  EXPECT_EQ(links.WeaponToolBtnClick(first), ETutoResult::Done);  // stays selected
  EXPECT_EQ(weaponTools->selectItem.Get(), CardOf(weaponTools, 11));
  ASSERT_EQ(links.WeaponEquipTool(), ETutoResult::Done);
  EXPECT_EQ(Owner(Kind::Weapon, 1).linkTools[0], 11);
  // The second weapon's list no longer holds the linked tool: the old pick is stale.
  page->gameObject()->SetActive(true);
  page->OpenPage();
  ASSERT_EQ(links.WeaponBtnClick(2), ETutoResult::Done);
  ASSERT_EQ(links.OpenWeaponToolPage(), ETutoResult::Done);
  EXPECT_EQ(links.WeaponToolBtnClick(links.WeaponToolFirstId()), ETutoResult::Refused);
  EXPECT_EQ(links.WeaponEquipTool(), ETutoResult::Refused);
  EXPECT_FALSE(Owner(Kind::Weapon, 2).isLinkTool);
}

}  // namespace
}  // namespace equipment_test
