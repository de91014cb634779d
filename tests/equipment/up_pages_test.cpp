// The level-up panels driven through InitUpPage on the shipped tables: what each refuses and
// allows at the edges of the next level's needs, what an upgrade takes and sends, the gauge
// effect and the page's busy flag, and the experience items' choice and auto-fill.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "equipment/bodies_page.h"
#include "equipment/general_page.h"
#include "equipment/general_up_page.h"
#include "equipment/item_base.h"
#include "equipment/part_up_pages.h"
#include "equipment/weapons_page.h"
#include "equipment/weapons_up_page.h"
#include "equipment/wheels_page.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"
#include "tests/equipment/weapons_page_fixture.h"
#include "tests/lobby/lobby_clock_fixture.h"
#include "tests/lobby/lobby_page_fixture.h"

namespace equipment_test {
namespace {

constexpr const char* kWeapon = "WP_KMD_001";  // grade 1: highest panel level 10

float FillOf(const kx::Ref<kx::GameObject>& fill) {
  return fill->transform()->localScale().x;
}

/// Logged out; counts every call that would send something.
class LoggedOutSync final : public NullStateServerSync {
 public:
  explicit LoggedOutSync(int* calls) : calls_(calls) {}
  bool IsLoggedIn() const override { return false; }
  void InsertItem(ETableName, const InvenItem&) override { ++*calls_; }
  void UpdateItem(ETableName, const InvenItem&) override { ++*calls_; }
  void DeleteItem(ETableName, const InvenItem&) override { ++*calls_; }
  void UpdateUserAsset(const UserData&) override { ++*calls_; }

 private:
  int* calls_;
};

/// The lobby controller and the cards the panels are handed; a player holding only what each
/// test gives, at account level 30; one fixed step a frame.
class UpPanelTest : public LobbyClockTest {
 protected:
  void SetUp() override {
    LobbyClockTest::SetUp();
    h->SetFrameSeconds(kx::Time::fixedDeltaTime());
    state->user.fillData = true;  // as after the start-up load: save points write the file
    root = kx::GameObject::Create("Lobby");
    root->AddComponent<LobbyUI>();
    Reset();
  }

  /// A fresh player file and record for the next case: no items, account level 30, no money,
  /// nothing sent.
  void Reset() {
    std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
    std::filesystem::remove(SaveLoadData::PathOf(StateManager::backupFile));
    state->SetServerSync(nullptr);
    rows.clear();
    UserData& u = state->user;
    u.invenWeaponItems.clear();
    u.invenWeaponPartItems.clear();
    u.invenBodyItems.clear();
    u.invenWheelItems.clear();
    u.invenGeneralItems.clear();
    u.invenItems.clear();
    u.assembleData.weaponKeyList.clear();
    u.level = 30;
    u.gold = u.brandValue_KMD = u.brandValue_IMT = u.brandValue_288 = u.brandValue_SVH = 0;
  }

  /// The panel's page: kept inactive, so that only its busy flag and its refresh take part.
  template <class P>
  P* PageOf(const std::string& name) {
    kx::GameObject* obj = Child(root, name);
    obj->SetActive(false);
    return obj->AddComponent<P>();
  }
  /// A card showing `entry` (its own copy), of brand `brand`.
  ItemBase* MakeCard(const InvenItem& entry, const std::string& brand) {
    kx::GameObject* obj = Child(root, "Card" + std::to_string(entry.id));
    auto* card = obj->AddComponent<ItemBase>();
    card->item = entry;
    card->brandName = brand;
    return card;
  }
  static InvenItem Entry(const std::string& code, std::int64_t id, int level, int parts = 0) {
    InvenItem e;
    e.id = id;
    e.itemcode = code;
    e.level = level;
    e.parts = parts;
    e.isCompleteItem = true;
    return e;
  }
  static kx::GameObject* Fill(kx::GameObject* parent, const std::string& name) {
    kx::GameObject* fill = Child(parent, name);
    fill->transform()->SetLocalScale({0.0f, 1.0f, 1.0f});
    return fill;
  }
  void RecordRows() { state->SetServerSync(std::make_unique<RowRecorder>(&rows)); }
  static bool SavedFile() { return !SaveLoadData::isFirstRun(); }
  /// Steps while the page is busy; the fill of `fill` after each step.
  std::vector<float> RunEffect(const LobbyPage& page, const kx::Ref<kx::GameObject>& fill) {
    std::vector<float> out;
    for (int i = 0; i < 400 && page.isProceeding; ++i) {
      out.push_back(FillOf(fill));
      h->Step();
    }
    EXPECT_FALSE(page.isProceeding);
    return out;
  }

  kx::GameObject* root = nullptr;
  std::vector<std::string> rows;
};

// --- the weapon panel ----------------------------------------------------------------------------

class WeaponUpPanel : public UpPanelTest {
 protected:
  void SetUp() override {
    UpPanelTest::SetUp();
    page = PageOf<WeaponsPage>("WeaponsPage");
    kx::GameObject* obj = Child(root, "WeaponsUpPage");
    obj->SetActive(false);
    panel = obj->AddComponent<WeaponsUpPage>();
    panel->parentPage = page;
    panel->uiCurrentLevel = TextChild(obj, "CurrentLevel");
    panel->uiNextLevel = TextChild(obj, "NextLevel");
    panel->uiCurrentAttackSpeed = TextChild(obj, "CurrentSpeed");
    panel->uiAmountText = TextChild(obj, "Amount");
    panel->uiPriceNut = TextChild(obj, "PriceNut");
    panel->uiPriceBrand = TextChild(obj, "PriceBrand");
    panel->uiUpStoneIcon = Child(obj, "StoneIcon")->AddComponent<kx::Image>();
    panel->objFill = Fill(obj, "Fill");
    panel->objAllClearBtn = Child(obj, "AllClearBtn");
    kx::GameObject* grid = Child(obj, "Grid");
    grid->AddComponent<kx::RectTransform>()->sizeDelta = {500.0f, 300.0f};
    auto* layout = grid->AddComponent<kx::GridLayoutGroup>();
    layout->padding.left = layout->padding.right = 10;
    layout->spacing = {20.0f, 20.0f};
    panel->contentsLayout = grid;
    obj->SetActive(true);
  }
  const LevelWpExp& Row(int level) {
    const LevelWpExp* row = services.rss->GetWeaponExpPreset(level);
    EXPECT_NE(row, nullptr) << level;
    return *row;
  }
  /// A weapon of `level` with its card, its stack holding the next level's pieces plus
  /// `extraPieces`, and exactly the nuts and stones the next level costs.
  ItemBase* Give(int level, int extraPieces = 0, const std::string& code = kWeapon) {
    const LevelWpExp& next = Row(level + 1);
    state->user.invenWeaponItems.push_back(Entry(code, 1, level));
    state->user.invenWeaponPartItems.push_back(Entry(code, 2, 1, next.weaponParts + extraPieces));
    state->user.gold = next.nutValue;
    state->user.brandValue_KMD = next.brandValue;
    return MakeCard(state->user.invenWeaponItems.back(), "KMD");
  }

  WeaponsPage* page = nullptr;
  WeaponsUpPage* panel = nullptr;
};

// Exactly enough of each need allows the upgrade; one less of any, the account level, the
// highest level or no stack at all refuses it with nothing changed.
TEST_F(WeaponUpPanel, EdgesOfTheNeedsRefuseOrAllow) {
  struct Case {
    const char* name;
    std::function<void(UserData&)> change;
    int level;
    bool allowed;
  } cases[] = {
      {"exactly enough", [](UserData&) {}, 3, true},
      {"one piece short", [](UserData& u) { u.invenWeaponPartItems[0].parts -= 1; }, 3, false},
      {"one nut short", [](UserData& u) { u.gold -= 1; }, 3, false},
      {"one stone short", [](UserData& u) { u.brandValue_KMD -= 1; }, 3, false},
      {"no stack", [](UserData& u) { u.invenWeaponPartItems.clear(); }, 3, false},
      {"one below the account level", [](UserData& u) { u.level = 4; }, 3, true},
      {"at the account level", [](UserData& u) { u.level = 3; }, 3, false},
      {"one below the highest level", [](UserData&) {}, 9, true},
      {"at the highest level", [](UserData&) {}, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ItemBase* card = Give(c.level);
    c.change(state->user);
    panel->InitUpPage(card);
    const UserData before = state->user;
    panel->UpgradeWeapon();
    EXPECT_EQ(page->isProceeding, c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(state->user.invenWeaponItems, before.invenWeaponItems);
      EXPECT_EQ(state->user.invenWeaponPartItems, before.invenWeaponPartItems);
      EXPECT_EQ(state->user.gold, before.gold);
      EXPECT_EQ(state->user.brandValue_KMD, before.brandValue_KMD);
      continue;
    }
    EXPECT_EQ(state->user.invenWeaponItems[0].level, c.level + 1);
    EXPECT_EQ(card->item.level, c.level + 1);
    EXPECT_EQ(state->user.gold, 0);
    EXPECT_EQ(state->user.brandValue_KMD, 0);
    RunEffect(*page, panel->objFill);
  }
}

// A stack holding exactly the pieces leaves the list with its row deleted; a larger one keeps
// the difference with its row updated; then the asset and the owned weapon's rows.
TEST_F(WeaponUpPanel, StackUsedUpLeavesTheListAndItsRowsGoOut) {
  const int need = Row(4).weaponParts;
  for (int extra : {0, 5}) {
    SCOPED_TRACE(extra);
    Reset();
    RecordRows();
    ItemBase* card = Give(3, extra);
    panel->InitUpPage(card);
    panel->UpgradeWeapon();
    const std::vector<std::string> stack =
        extra == 0 ? std::vector<std::string>{"WeaponPartItem_table delete WP_KMD_001 id=2 level=1 "
                                              "parts=" +
                                              std::to_string(need)}
                   : std::vector<std::string>{"WeaponPartItem_table update WP_KMD_001 id=2 level=1 "
                                              "parts=5"};
    std::vector<std::string> expected = stack;
    expected.push_back("User_asset gold=0 kmd=0");
    expected.push_back("WeaponItem_table update WP_KMD_001 id=1 level=4 parts=0");
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(state->user.invenWeaponPartItems.size(), extra == 0 ? 0u : 1u);
    RunEffect(*page, panel->objFill);
  }
}

// The effect runs one pass and shows an empty fill for its last step; the page is busy until
// the panel shows the new level, and the file is written only then.
TEST_F(WeaponUpPanel, EffectRunsOnePassThenRefreshesFreesAndSaves) {
  ItemBase* card = Give(3, 5);
  panel->InitUpPage(card);
  panel->UpgradeWeapon();
  ASSERT_TRUE(page->isProceeding);
  EXPECT_FALSE(SavedFile());
  panel->UpgradeWeapon();  // refused while busy
  EXPECT_EQ(state->user.invenWeaponItems[0].level, 4);
  const std::vector<float> fills = RunEffect(*page, panel->objFill);
  // Rising from empty to full over one pass of about 1 / step steps, then empty to the end.
  std::size_t top = 0;
  while (top + 1 < fills.size() && fills[top + 1] > fills[top]) ++top;
  EXPECT_NEAR(fills[top], 1.0f, 0.03f);
  EXPECT_NEAR(static_cast<float>(top), 1.0f / kx::Time::fixedDeltaTime(), 2.0f);
  ASSERT_LT(top + 1, fills.size());
  for (std::size_t i = top + 1; i < fills.size(); ++i) EXPECT_FLOAT_EQ(fills[i], 0.0f) << i;
  EXPECT_TRUE(SavedFile());
  EXPECT_EQ(panel->uiCurrentLevel->text, "LV.4");
  EXPECT_EQ(panel->uiNextLevel->text, "LV.5");
  EXPECT_EQ(panel->cuLevel, 4);
  // Pieces are written plain, short or not (only nuts and stones turn red).
  EXPECT_EQ(panel->uiAmountText->text, "5 / " + std::to_string(Row(5).weaponParts));
}

// At the highest level the pieces read " / MAX" with a full gauge, and the costs are those of
// the row after it.
TEST_F(WeaponUpPanel, HighestLevelReadsMax) {
  ItemBase* card = Give(10, 3);
  panel->InitUpPage(card);
  EXPECT_EQ(panel->uiAmountText->text, std::to_string(Row(11).weaponParts + 3) + " / MAX");
  EXPECT_FLOAT_EQ(FillOf(panel->objFill), 1.0f);
  EXPECT_EQ(panel->gainNutCost, Row(11).nutValue);
  EXPECT_EQ(panel->uiPriceNut->text,
            std::to_string(Row(11).nutValue) + " / " + std::to_string(Row(11).nutValue));
}

// Hidden mid-effect, the panel's routine ends with it: the page is freed and the record saved;
// the clear-all button stays hidden.
TEST_F(WeaponUpPanel, HiddenMidEffectLeavesThePageFree) {
  EXPECT_FALSE(panel->objAllClearBtn->activeSelf());
  ItemBase* card = Give(3);
  panel->InitUpPage(card);
  panel->UpgradeWeapon();
  h->Step(5);
  ASSERT_TRUE(page->isProceeding);
  panel->objAllClearBtn->SetActive(true);
  panel->gameObject()->SetActive(false);
  EXPECT_FALSE(page->isProceeding);
  EXPECT_TRUE(SavedFile());
  EXPECT_FALSE(panel->objAllClearBtn->activeSelf());
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->invenWeaponItems[0].level, 4);
}

// Logged out nothing is sent; the grid's cells take four a row at 1.8 times their width.
TEST_F(WeaponUpPanel, LoggedOutSendsNothingAndCellsFitFourARow) {
  int sent = 0;
  state->SetServerSync(std::make_unique<LoggedOutSync>(&sent));
  ItemBase* card = Give(3);
  panel->InitUpPage(card);
  const auto* layout = panel->contentsLayout->GetComponent<kx::GridLayoutGroup>();
  EXPECT_FLOAT_EQ(layout->cellSize.x, (500.0f - 20.0f - 3 * 20.0f - 20.0f) / 4.0f);
  EXPECT_FLOAT_EQ(layout->cellSize.y, layout->cellSize.x * 1.8f);
  panel->UpgradeWeapon();
  EXPECT_FALSE(SavedFile());
  RunEffect(*page, panel->objFill);
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(SavedFile());
}

// --- the experience panels -----------------------------------------------------------------------

/// What the table of cases runs on: one panel kind with its item and level rules.
struct ExpKind {
  const char* name;
  const char* code;
  const char* brand;
  /// The experience item codes without their size digit.
  const char* expCodes;
  std::vector<InvenItem> UserData::*owned;
  int maxLevel;
  /// Bodies and wheels: a full gauge and stones are needed.
  bool machinePart;
};

const ExpKind kGeneral{"general", "Megi", "None", "IT_GEEXP_00", &UserData::invenGeneralItems,
                       12,        false};

class ExpUpPanel : public UpPanelTest {
 protected:
  /// The page and its hidden-then-shown panel of `kind`, with every bottom field assigned.
  void Build(const ExpKind& kind) {
    this->kind = &kind;
    const std::string pageName = std::string(kind.name) + "Page";
    kx::GameObject* obj = Child(root, std::string(kind.name) + "UpPage");
    obj->SetActive(false);
    const std::string name = kind.name;
    if (name == "general") {
      auto* page = PageOf<GeneralPage>(pageName);
      auto* general = obj->AddComponent<GeneralUpPage>();
      general->parentPage = page;
      general->uiCurrentLevel = TextChild(obj, "CurrentLevel");
      general->uiNextLevel = TextChild(obj, "NextLevel");
      general->uiCurrentDesc = TextChild(obj, "CurrentDesc");
      general->uiNextDesc = TextChild(obj, "NextDesc");
      this->page = page;
      panel = general;
      upgrade = [general] { general->UpgradeGeneral(); };
    } else if (name == "body") {
      auto* page = PageOf<BodiesPage>(pageName);
      auto* body = obj->AddComponent<BodiesUpPage>();
      body->parentPage = page;
      PartTexts(body, obj);
      this->page = page;
      panel = body;
      upgrade = [body] { body->UpgradeBody(); };
    } else {
      auto* page = PageOf<WheelsPage>(pageName);
      auto* wheel = obj->AddComponent<WheelsUpPage>();
      wheel->parentPage = page;
      PartTexts(wheel, obj);
      this->page = page;
      panel = wheel;
      upgrade = [wheel] { wheel->UpgradeWheel(); };
    }
    panel->uiExpAmountText = TextChild(obj, "ExpAmount");
    panel->uiPartAmountText = TextChild(obj, "PartAmount");
    panel->uiPriceNut = TextChild(obj, "PriceNut");
    panel->uiPriceBrand = TextChild(obj, "PriceBrand");
    panel->objExpFill = Fill(obj, "ExpFill");
    panel->objPartFill = Fill(obj, "PartFill");
    panel->uiSmallExp = TextChild(obj, "SmallHeld");
    panel->uiUseSmall = TextChild(obj, "SmallUse");
    obj->SetActive(true);
  }
  static void PartTexts(PartUpPage* panel, kx::GameObject* obj) {
    panel->uiCurrentLevel = TextChild(obj, "CurrentLevel");
    panel->uiNextLevel = TextChild(obj, "NextLevel");
    panel->uiCurrentCP = TextChild(obj, "CurrentCP");
    panel->uiNextCP = TextChild(obj, "NextCP");
    panel->uiCurrentHP = TextChild(obj, "CurrentHP");
    panel->uiNextHP = TextChild(obj, "NextHP");
    panel->uiUpStoneIcon = Child(obj, "StoneIcon")->AddComponent<kx::Image>();
  }
  /// The next level's needs from the shipped tables.
  UpCost Need(int level) const {
    if (std::string(kind->name) == "general") {
      const LevelGeneral& row = services.rss->GetLevelGeneral(kind->code, level);
      return {row.levelExp, row.generalParts, row.nutValue, 0};
    }
    const LevelExp* row = std::string(kind->name) == "body"
                              ? services.rss->GetBodyExpPreset(level)
                              : services.rss->GetWheelExpPreset(level);
    EXPECT_NE(row, nullptr) << level;
    return {row->levelExp, row->parts, row->nutValue, row->brandValue};
  }
  /// An owned item of `level` holding exactly the next level's pieces, `exp` experience, and
  /// exactly its nuts and stones; its card.
  ItemBase* Give(int level, int exp = 0) {
    const UpCost need = Need(level + 1);
    InvenItem entry = Entry(kind->code, 1, level, need.pieces);
    entry.exp = exp;
    (state->user.*kind->owned).push_back(entry);
    state->user.gold = need.nuts;
    state->user.brandValue_KMD = need.stones;
    return MakeCard(entry, kind->brand);
  }
  /// `count` units of size `size` (0 small .. 3 extra large), `value` experience each.
  void GiveExp(int size, int count, int value) {
    InvenItem item;
    item.id = 100 + size;
    item.itemcode = ExpCode(size);
    item.parts = count;
    item.value = value;
    state->user.invenItems.push_back(item);
  }
  std::string ExpCode(int size) const { return kind->expCodes + std::to_string(size + 1); }
  int Held(int size) const { return state->GetExpItemCount(ExpCode(size)); }
  std::array<int, 4> Chosen() const {
    return {panel->sUseCount, panel->mUseCount, panel->lUseCount, panel->xUseCount};
  }

  const ExpKind* kind = nullptr;
  LobbyPage* page = nullptr;
  ExpUpPage* panel = nullptr;
  std::function<void()> upgrade;
};

const ExpKind kBody{"body", "BD_KMD_03_001", "KMD", "IT_BDEXP_00", &UserData::invenBodyItems, 20,
                    true};
const ExpKind kWheel{"wheel", "WH_KMD_002", "KMD", "IT_WHEXP_00", &UserData::invenWheelItems,
                     20,      true};
const ExpKind* const kExpKinds[] = {&kBody, &kWheel, &kGeneral};

// Exactly enough of each need allows the upgrade; one less of any, the account level or the
// highest level refuses it. The general's gauge and stones stop nothing.
TEST_F(ExpUpPanel, EdgesOfTheNeedsRefuseOrAllow) {
  struct Case {
    const char* name;
    /// The gauge's experience short of full (the units chosen cover the rest).
    int expShort;
    std::function<void(UserData&, std::vector<InvenItem>&)> change;
    bool partOnly;  // only bodies and wheels refuse it
    int levelFromMax;
    bool allowed;
  } cases[] = {
      {"exactly enough", 0, [](UserData&, std::vector<InvenItem>&) {}, false, 5, true},
      {"gauge one short", 1, [](UserData&, std::vector<InvenItem>&) {}, true, 5, false},
      {"one piece short", 0, [](UserData&, std::vector<InvenItem>& l) { l[0].parts -= 1; }, false,
       5, false},
      {"one nut short", 0, [](UserData& u, std::vector<InvenItem>&) { u.gold -= 1; }, false, 5,
       false},
      {"one stone short", 0, [](UserData& u, std::vector<InvenItem>&) { u.brandValue_KMD -= 1; },
       true, 5, false},
      {"one below the account level", 0,
       [](UserData& u, std::vector<InvenItem>& l) { u.level = l[0].level + 1; }, false, 5, true},
      {"at the account level", 0,
       [](UserData& u, std::vector<InvenItem>& l) { u.level = l[0].level; }, false, 5, false},
      {"one below the highest level", 0, [](UserData&, std::vector<InvenItem>&) {}, false, 1, true},
      {"at the highest level", 0, [](UserData&, std::vector<InvenItem>&) {}, false, 0, false},
  };
  for (const ExpKind* k : kExpKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k->name) + ": " + c.name);
      Reset();
      Build(*k);
      const int level = k->maxLevel - c.levelFromMax;
      const UpCost need = Need(level + 1);
      // One unit brings the gauge from 10 to full, less the shortfall.
      ItemBase* card = Give(level, 10);
      GiveExp(0, 1, need.exp - 10 - c.expShort);
      std::vector<InvenItem>& owned = state->user.*k->owned;
      c.change(state->user, owned);
      card->item = owned[0];
      panel->InitUpPage(card);
      panel->UseSmallExp();
      const UserData before = state->user;
      upgrade();
      const bool allowed = c.allowed || (c.partOnly && !k->machinePart);
      EXPECT_EQ(page->isProceeding, allowed);
      if (allowed) {
        EXPECT_EQ(owned[0].level, level + 1);
        EXPECT_EQ(owned[0].exp, 0);
        EXPECT_EQ(owned[0].parts, (before.*k->owned)[0].parts - need.pieces);
        EXPECT_EQ(card->item, owned[0]);
        EXPECT_EQ(state->user.gold, before.gold - need.nuts);
        EXPECT_EQ(state->user.brandValue_KMD,
                  before.brandValue_KMD - (k->machinePart ? need.stones : 0));
        EXPECT_EQ(Held(0), 0);
        RunEffect(*page, panel->objExpFill);
      } else {
        EXPECT_EQ(owned, before.*k->owned);
        EXPECT_EQ(state->user.gold, before.gold);
        EXPECT_EQ(state->user.brandValue_KMD, before.brandValue_KMD);
        EXPECT_EQ(Held(0), 1);
      }
    }
  }
}

// At the highest level both amounts read " / MAX" over the numbers last computed, both fills
// are full.
TEST_F(ExpUpPanel, HighestLevelReadsMax) {
  for (const ExpKind* k : kExpKinds) {
    SCOPED_TRACE(k->name);
    Reset();
    Build(*k);
    ItemBase* card = Give(k->maxLevel);
    panel->InitUpPage(card);
    EXPECT_EQ(panel->uiExpAmountText->text, "0 / MAX");
    EXPECT_EQ(panel->uiPartAmountText->text, "0 / MAX");
    EXPECT_FLOAT_EQ(FillOf(panel->objExpFill), 1.0f);
    EXPECT_FLOAT_EQ(FillOf(panel->objPartFill), 1.0f);
  }
}

// Auto-fill chooses by size, smallest first, until the gauge is full or nothing is left; units
// worth nothing are still chosen; the upgrade takes the chosen units and the extra experience
// is lost.
TEST_F(ExpUpPanel, AutoFillOrderAndOvershoot) {
  struct Case {
    const char* name;
    /// (size, count, experience each)
    std::vector<std::array<int, 3>> held;
    std::array<int, 4> chosen;
    int gauge;  // of 100
  } cases[] = {
      {"five small of 30: four chosen", {{0, 5, 30}}, {4, 0, 0, 0}, 100},
      {"small first, then large", {{0, 2, 10}, {2, 3, 50}}, {2, 0, 2, 0}, 100},
      {"worthless units, then medium", {{0, 3, 0}, {1, 2, 60}}, {3, 2, 0, 0}, 100},
      {"not enough of anything", {{0, 1, 10}, {3, 1, 20}}, {1, 0, 0, 1}, 30},
  };
  for (const ExpKind* k : kExpKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k->name) + ": " + c.name);
      Reset();
      Build(*k);
      const int level = 3;
      // The gauge needs 100 more.
      ItemBase* card = Give(level, Need(level + 1).exp - 100);
      for (const auto& [size, count, value] : c.held) GiveExp(size, count, value);
      panel->InitUpPage(card);
      panel->AutoRegistItem();
      EXPECT_EQ(Chosen(), c.chosen);
      EXPECT_EQ(panel->gageExp, panel->gageMaxExp - 100 + c.gauge);
      // Choosing takes nothing.
      for (const auto& [size, count, value] : c.held) EXPECT_EQ(Held(size), count);
      upgrade();
      const bool full = c.gauge == 100;
      if (!full && k->machinePart) {
        EXPECT_FALSE(page->isProceeding);
        continue;
      }
      ASSERT_TRUE(page->isProceeding);
      EXPECT_EQ((state->user.*k->owned)[0].level, level + 1);
      EXPECT_EQ((state->user.*k->owned)[0].exp, 0);
      for (const auto& [size, count, value] : c.held)
        EXPECT_EQ(Held(size), count - c.chosen[size]) << size;
      EXPECT_EQ(Chosen(), (std::array<int, 4>{}));
      RunEffect(*page, panel->objExpFill);
      EXPECT_EQ(panel->uiExpAmountText->text, "0 / " + std::to_string(Need(level + 2).exp));
    }
  }
}

// What choosing refuses: a full gauge, none held, every held unit chosen, putting back more
// than is held now; initialising again drops the choice and takes nothing.
TEST_F(ExpUpPanel, ChoosingAndPuttingBack) {
  for (const ExpKind* k : kExpKinds) {
    SCOPED_TRACE(k->name);
    Reset();
    Build(*k);
    ItemBase* card = Give(3, Need(4).exp - 100);
    GiveExp(0, 2, 30);
    GiveExp(1, 5, 80);
    panel->InitUpPage(card);
    panel->UseLargeExp();  // none held
    panel->UseSmallExp();
    panel->UseSmallExp();
    panel->UseSmallExp();  // both held are chosen
    EXPECT_EQ(Chosen(), (std::array<int, 4>{2, 0, 0, 0}));
    EXPECT_EQ(panel->uiUseSmall->text, "2");
    EXPECT_EQ(panel->uiSmallExp->text, "2");
    panel->UseMediumExp();  // 60 + 80: full
    panel->UseMediumExp();  // refused: the gauge is full
    EXPECT_EQ(Chosen(), (std::array<int, 4>{2, 1, 0, 0}));
    EXPECT_EQ(panel->gageExp, panel->gageMaxExp);
    // The held count dropped below the chosen one since: no unit goes back.
    state->user.invenItems[0].parts = 1;
    panel->RemoveSmallExp();
    EXPECT_EQ(panel->sUseCount, 2);
    panel->RemoveMediumExp();
    EXPECT_EQ(panel->mUseCount, 0);
    EXPECT_EQ(panel->gainExp, 60);
    panel->RemoveMediumExp();  // none chosen
    EXPECT_EQ(panel->gainExp, 60);
    panel->InitUpPage(card);
    EXPECT_EQ(Chosen(), (std::array<int, 4>{}));
    EXPECT_EQ(panel->gainExp, 0);
    EXPECT_EQ(Held(0), 1);
    EXPECT_EQ(Held(1), 5);
  }
}

// The upgrade takes the units chosen from the count held now, not from the one read at
// initialisation, and never below 0.
TEST_F(ExpUpPanel, UpgradeTakesFromTheCountHeldNow) {
  for (const ExpKind* k : kExpKinds) {
    SCOPED_TRACE(k->name);
    Reset();
    Build(*k);
    ItemBase* card = Give(3, Need(4).exp - 100);
    GiveExp(0, 4, 50);
    panel->InitUpPage(card);
    panel->UseSmallExp();
    panel->UseSmallExp();
    state->user.invenItems[0].parts = 7;  // more arrived meanwhile
    upgrade();
    ASSERT_TRUE(page->isProceeding);
    EXPECT_EQ(Held(0), 5);
    RunEffect(*page, panel->objExpFill);
  }
}

// The effect runs two passes: from the gauge's start to full, held one more step; then the
// panel shows the next level with the counts read again, the page is freed and the file written.
// Logged in, the chosen units' rows, the asset and the owned entry go out.
TEST_F(ExpUpPanel, EffectTwoPassesRowsAndSave) {
  const std::map<std::string, std::string> itemRows = {
      {"general", "GeneralItem_table"}, {"body", "BodyItem_table"}, {"wheel", "WheelItem_table"}};
  for (const ExpKind* k : kExpKinds) {
    SCOPED_TRACE(k->name);
    Reset();
    Build(*k);
    RecordRows();
    const int level = 3;
    ItemBase* card = Give(level, Need(level + 1).exp - 100);
    GiveExp(1, 3, 60);
    panel->InitUpPage(card);
    const float start = FillOf(panel->objExpFill);
    panel->AutoRegistItem();
    upgrade();
    ASSERT_TRUE(page->isProceeding);
    EXPECT_FALSE(SavedFile());
    EXPECT_FLOAT_EQ(FillOf(panel->objExpFill), start + 2.0f * kx::Time::fixedDeltaTime());
    const std::vector<float> fills = RunEffect(*page, panel->objExpFill);
    ASSERT_GE(fills.size(), 3u);
    std::size_t full = 0;
    while (full < fills.size() && fills[full] < 1.0f) ++full;
    for (std::size_t i = 1; i < full; ++i) EXPECT_GT(fills[i], fills[i - 1]) << i;
    ASSERT_LT(full + 1, fills.size());
    for (std::size_t i = full; i < fills.size(); ++i) EXPECT_FLOAT_EQ(fills[i], 1.0f) << i;
    EXPECT_TRUE(SavedFile());
    EXPECT_EQ(panel->cuLevel, level + 1);
    EXPECT_EQ(panel->sExpCount, 0);
    EXPECT_EQ(panel->mExpCount, 1);
    const InvenItem& owned = (state->user.*k->owned)[0];
    const std::vector<std::string> expected = {
        "Item_table update " + ExpCode(1) + " id=101 level=0 parts=1 value=60",
        "User_asset gold=0 kmd=0",
        itemRows.at(k->name) + " update " + k->code + " id=1 level=" + std::to_string(level + 1) +
            " parts=0"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(owned.parts, 0);
  }
}

// Hidden mid-effect, the page is freed and the record saved.
TEST_F(ExpUpPanel, HiddenMidEffectLeavesThePageFree) {
  for (const ExpKind* k : kExpKinds) {
    SCOPED_TRACE(k->name);
    Reset();
    Build(*k);
    ItemBase* card = Give(3);
    GiveExp(0, 1, Need(4).exp);
    panel->InitUpPage(card);
    panel->UseSmallExp();
    upgrade();
    h->Step(3);
    ASSERT_TRUE(page->isProceeding);
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(page->isProceeding);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(((*Saved()).*k->owned)[0].level, 4);
  }
}

// A general the level table does not know offers no further step: no exception, the amounts
// read " / MAX", no costs, and the upgrade is refused.
TEST_F(ExpUpPanel, UnknownGeneralOffersNoStep) {
  Build(kGeneral);
  const InvenItem entry = Entry("Nobody", 1, 3, 50);
  state->user.invenGeneralItems.push_back(entry);
  state->user.gold = 1000000;
  ItemBase* card = MakeCard(entry, "None");
  panel->InitUpPage(card);
  EXPECT_EQ(panel->uiPartAmountText->text, "0 / MAX");
  EXPECT_EQ(panel->gainNutCost, 0);
  upgrade();
  EXPECT_FALSE(page->isProceeding);
  EXPECT_EQ(state->user.invenGeneralItems[0].level, 3);
}

// The general's top part: its levels and the skill texts of both levels, five parts or three.
TEST_F(ExpUpPanel, GeneralSkillTexts) {
  Build(kGeneral);
  auto* general = static_cast<GeneralUpPage*>(panel);
  ItemBase* card = Give(3);
  panel->InitUpPage(card);
  EXPECT_EQ(general->uiCurrentLevel->text, "LV.3");
  EXPECT_EQ(general->uiNextLevel->text, "LV.4");
  EXPECT_EQ(general->uiCurrentDesc->text,
            "지정 영역( <color=red>3.06</color> )안에 들어온 적에게 공중 폭격 데미지 ( "
            "<color=red>2.16</color> )를 입힙니다.");
  EXPECT_EQ(general->uiNextDesc->text,
            "지정 영역( <color=red>3.09</color> )안에 들어온 적에게 공중 폭격 데미지 ( "
            "<color=red>2.24</color> )를 입힙니다.");
  general->cuLevel = 11;
  general->nextLevel = 12;
  general->UpdateSkillData("Duke");
  EXPECT_EQ(general->uiCurrentDesc->text,
            "특정 거리 내 가장 체력이 높은 적군 한 명을 지정하여 강력한 데미지( "
            "<color=red>4</color> )를 줍니다.");
  EXPECT_EQ(general->uiNextDesc->text,
            "특정 거리 내 가장 체력이 높은 적군 한 명을 지정하여 강력한 데미지( "
            "<color=red>4.1</color> )를 줍니다.");
  general->UpdateSkillData("Nobody");  // leaves both
  EXPECT_NE(general->uiNextDesc->text.find("4.1"), std::string::npos);
}

}  // namespace
}  // namespace equipment_test
