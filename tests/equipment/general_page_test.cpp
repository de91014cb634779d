// The generals page on the shipped lobby scene: the list order (equipped first, the tutorial's
// order once), the info panel's prices and limit, make and upgrade with their refusals, rows and
// save points, the two slots with their icons and markers, equip and release, the pop-ups and the
// lobby tutorial's call sequence without taps. kx::Clock is pinned; the reaction runs by frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "equipment/equip_rules.h"
#include "equipment/general_item.h"
#include "equipment/general_page.h"
#include "equipment/illust_pop.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_links.h"
#include "lobby/tutorial_routine.h"
#include "lobby/warning_pop.h"
#include "state/e_table_name.h"
#include "state/state_manager.h"
#include "state/state_server_sync.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

const std::string kPage = "Lobby/Pages/GeneralPage/Content";

/// Logged in; writes down the rows of the generals and their slots, one line each.
class GeneralRows final : public NullStateServerSync {
 public:
  explicit GeneralRows(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void UpdateItem(ETableName table, const InvenItem& item) override {
    lines_->push_back(std::string(ETableNameText(table)) + " " + item.itemcode + " level=" +
                      std::to_string(item.level) + " parts=" + std::to_string(item.parts) +
                      (item.isCompleteItem ? " complete" : "") + (item.isNewCheck ? " seen" : ""));
  }
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("User_asset gold=" + std::to_string(u.gold));
  }
  void UpdateAssembleData(const MechaData& data) override {
    lines_->push_back("Assemble_table L=" + std::to_string(data.generalDataL.id) +
                      " R=" + std::to_string(data.generalDataR.id));
  }
  void UpdatetUserState(const std::string& column, bool value) override {
    lines_->push_back("UserState_table " + column + "=" + (value ? "true" : "false"));
  }

 private:
  std::vector<std::string>* lines_;
};

class GeneralPageTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    UserData& u = state->user;
    u.invenGeneralItems.clear();
    u.assembleData.generalDataL = EquipData{};
    u.assembleData.generalDataR = EquipData{};
    u.firstExample.lobby_Tuto8 = true;    // the tutorial's order has its own test
    u.firstExample.gr_FirstPiece = true;  // the explainer has its own test
    u.level = 30;
    u.gold = 0;
  }

  // --- the player -----------------------------------------------------------------------------
  InvenItem& Give(const std::string& code, std::int64_t id, int level, int parts, bool complete,
                  bool seen = true) {
    InvenItem g;
    g.id = id;
    g.itemcode = code;
    g.level = level;
    g.parts = parts;
    g.isCompleteItem = complete;
    g.isNewCheck = seen;
    return state->user.invenGeneralItems.emplace_back(g);
  }
  void Seat(int side, std::int64_t id) {
    EquipData& slot =
        side == 0 ? state->user.assembleData.generalDataL : state->user.assembleData.generalDataR;
    for (const InvenItem& g : state->user.invenGeneralItems)
      if (g.id == id) {
        slot.key = g.itemcode;
        slot.id = g.id;
        slot.level = g.level;
        slot.exp = g.exp;
      }
  }
  const InvenItem* Owned(std::int64_t id) const {
    for (const InvenItem& g : state->user.invenGeneralItems)
      if (g.id == id) return &g;
    return nullptr;
  }
  const LevelGeneral& Row(const std::string& code, int level) const {
    return services.rss->GetLevelGeneral(code, level);
  }
  /// One general (id 7) and the wallet a table row starts from.
  struct Given {
    const char* code;
    int level, parts;
    bool complete;
    std::int64_t gold;
    int account;
  };
  /// The page opened afresh on only that general, its card selected.
  void SelectOnly(const Given& g) {
    state->user.invenGeneralItems.clear();
    Give(g.code, 7, g.level, g.parts, g.complete);
    state->user.gold = g.gold;
    state->user.level = g.account;
    if (page == nullptr) Open();
    page->OpenPage();
    page->GeneralBtnClick(7);
  }
  void RecordRows() { state->SetServerSync(std::make_unique<GeneralRows>(&rows)); }
  /// A fresh player file: nothing saved yet.
  static void ForgetFile() {
    std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
    std::filesystem::remove(SaveLoadData::PathOf(StateManager::backupFile));
  }

  // --- the page -------------------------------------------------------------------------------
  /// Loads the lobby and opens the page as the shell does; the file and rows hold only what the
  /// page wrote.
  void Open() {
    LoadLobby();
    // The main page's tutorial check saves and sends at every opening; what follows is the
    // page's own.
    ForgetFile();
    rows.clear();
    LobbyUI::instance->OpenPage("GeneralPage");
    h->Step();
    page = GeneralPage::instance.Get();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "GeneralPage");
  }
  GeneralItem* Card(std::int64_t id) const {
    const auto it = page->dicItems.find(id);
    return it == page->dicItems.end() ? nullptr : dynamic_cast<GeneralItem*>(it->second.Get());
  }
  /// The codes of the cards in list order.
  std::vector<std::string> ListOrder() const {
    std::vector<std::string> out;
    kx::Transform* grid = page->contentsLayout->transform();
    for (std::size_t i = 0; i < grid->childCount(); ++i) {
      if (auto* card = grid->GetChild(i)->gameObject()->GetComponent<GeneralItem>())
        out.push_back(card->item.itemcode);
    }
    return out;
  }
  static bool On(const kx::Ref<kx::GameObject>& obj) { return obj && obj->activeSelf(); }
  bool ActionShown() const { return On(page->objActionBtn) && On(page->objMaterialFrame); }
  std::string Nut() const { return page->uiPriceNut->text; }
  std::string Piece() const { return page->uiPricePiece->text; }
  std::string Warning() const {
    WarningPop* pop = WarningPop::instance.Get();
    if (pop == nullptr || !pop->gameObject()->activeSelf()) return "";
    return pop->descriptionText->key;
  }
  /// The selected card's id, 0 without one.
  std::int64_t Selected() const { return page->selectItem ? page->selectItem->item.id : 0; }
  void FinishReaction() {
    ASSERT_TRUE(h->RunUntil([this] { return !page->isProceeding; }, 120));
  }

  GeneralPage* page = nullptr;
  std::vector<std::string> rows;
};

// Equipped generals come first in inventory order (not left before right); the tutorial's order
// puts "Mark" right after them once, sets the flag, sends its column, grants the general
// tutorial's nuts (once, with the flag) and saves.
TEST_F(GeneralPageTest, ListOrderAndTheTutorialOrderingOnce) {
  struct Case {
    const char* name;
    bool tuto8, markDropped;
    std::vector<std::string> order;
    bool flagAfter, saved;
    std::vector<std::string> rows;
    std::int32_t gift;
  } cases[] = {
      {"plain", true, true, {"Duke", "Nino", "Amber", "Mark", "Stella"}, true, false, {}, 0},
      {"tutorial due",
       false,
       true,
       {"Duke", "Nino", "Mark", "Amber", "Stella"},
       true,
       true,
       {"UserState_table lobbyTuto8=true"},
       TutorialRoutine::kGeneralStageNuts},
      {"no Mark pieces yet",
       false,
       false,
       {"Duke", "Nino", "Amber", "Mark", "Stella"},
       false,
       false,
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetFile();
    state->SetServerSync(nullptr);
    rows.clear();
    state->user.invenGeneralItems.clear();
    Give("Amber", 1, 3, 0, true);
    Give("Duke", 2, 2, 0, true);
    Give("Mark", 3, 1, 10, false);
    Give("Nino", 4, 5, 0, true);
    Give("Stella", 5, 1, 4, false);
    Seat(0, 4);  // Nino left, Duke right: the list keeps inventory order
    Seat(1, 2);
    FirstExample& f = state->user.firstExample;
    f.lobby_Tuto8 = c.tuto8;
    f.firstMarkPieceDrop = c.markDropped;
    RecordRows();
    const std::int32_t gold0 = state->user.gold;
    Open();
    EXPECT_EQ(ListOrder(), c.order);
    EXPECT_EQ(f.lobby_Tuto8, c.flagAfter);
    EXPECT_EQ(Saved().has_value(), c.saved);
    std::vector<std::string> expected = c.rows;
    if (c.gift != 0) expected.push_back("User_asset gold=" + std::to_string(gold0 + c.gift));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(state->user.gold, gold0 + c.gift);
    EXPECT_TRUE(On(Card(2)->objEquipMark));
    EXPECT_TRUE(On(Card(4)->objEquipMark));
    EXPECT_FALSE(On(Card(1)->objEquipMark));
    // The next opening lists in inventory order and saves nothing more.
    rows.clear();
    page->OpenPage();
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"Duke", "Nino", "Amber", "Mark", "Stella"}));
    EXPECT_EQ(rows, std::vector<std::string>{});
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(page->selectSide, 2);
  }
}

// The info panel: next level, the two price texts and the limit notice.
TEST_F(GeneralPageTest, InfoPanelPricesAndLimit) {
  const LevelGeneral& make = Row("Mark", 1);
  const LevelGeneral& up = Row("Amber", 4);
  struct Case {
    const char* name;
    Given given;
    std::string nut, piece;
    int nextLevel;
    std::optional<std::string> limit;  // the notice's level, when shown
  } cases[] = {
      {"piece card: level-1 row",
       {"Mark", 1, make.generalParts, false, make.nutValue, 30},
       equip::FormatAmount(make.nutValue) + " / " + equip::FormatAmount(make.nutValue),
       std::to_string(make.generalParts) + " / " + std::to_string(make.generalParts),
       1,
       std::nullopt},
      {"no nuts",
       {"Amber", 3, 0, true, 0, 30},
       "<color=red>0</color> / " + equip::FormatAmount(up.nutValue),
       "<color=red>0</color> / " + std::to_string(up.generalParts),
       4,
       std::nullopt},
      {"short by one",
       {"Amber", 3, up.generalParts - 1, true, up.nutValue - 1, 30},
       "<color=red>" + equip::FormatAmount(up.nutValue - 1) + "</color> / " +
           equip::FormatAmount(up.nutValue),
       "<color=red>" + std::to_string(up.generalParts - 1) + "</color> / " +
           std::to_string(up.generalParts),
       4,
       std::nullopt},
      {"level equals the account's",
       {"Amber", 3, 99, true, 1234567, 3},
       "1,234,567 / " + equip::FormatAmount(up.nutValue),
       "99 / " + std::to_string(up.generalParts),
       4,
       "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectOnly(c.given);
    EXPECT_EQ(page->nextLevel, c.nextLevel);
    EXPECT_EQ(Nut(), c.nut);
    EXPECT_EQ(Piece(), c.piece);
    EXPECT_EQ(On(page->objLimitFrame), c.limit.has_value());
    if (c.limit) {
      EXPECT_EQ(page->uiLimitLevel->text, *c.limit);
    }
    EXPECT_TRUE(ActionShown());
    EXPECT_EQ(page->clickData.key, c.given.code);
    EXPECT_EQ(page->upgradeText->key, c.given.complete ? "Reinforce_Text" : "Made_Text");
    EXPECT_EQ(page->uiButton->sprite,
              c.given.complete ? LobbyUI::instance->ui_Upgrade : LobbyUI::instance->ui_Making);
    // Tapping it again deselects it and clears the panel.
    page->GeneralBtnClick(7);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Nut(), "0 / 0");
    EXPECT_EQ(Piece(), "0 / 0");
    EXPECT_EQ(page->nextLevel, 0);
    EXPECT_FALSE(ActionShown());
    EXPECT_FALSE(On(page->objLimitFrame));
  }
}

// Make and upgrade: exact amounts are enough; a shortage opens the numbered warning and changes
// nothing; a level at the account level stops without a message. Each row says what the record
// and the server hold afterwards.
TEST_F(GeneralPageTest, MakeAndUpgradeRefusalsAndResults) {
  const LevelGeneral& make = Row("Mark", 1);
  const LevelGeneral& up = Row("Amber", 3);
  struct Case {
    const char* name;
    Given given;
    std::string warning;
    int levelAfter, partsAfter;
    bool completeAfter;
  } cases[] = {
      {"upgrade, exact", {"Amber", 2, up.generalParts, true, up.nutValue, 30}, "", 3, 0, true},
      {"upgrade, a nut short",
       {"Amber", 2, up.generalParts, true, up.nutValue - 1, 30},
       "WarningDesc_Upgrade",
       2,
       up.generalParts,
       true},
      {"upgrade, a piece short",
       {"Amber", 2, up.generalParts - 1, true, up.nutValue, 30},
       "WarningDesc_Upgrade",
       2,
       up.generalParts - 1,
       true},
      {"upgrade at the account level",
       {"Amber", 2, up.generalParts, true, up.nutValue, 2},
       "",
       2,
       up.generalParts,
       true},
      {"make, exact", {"Mark", 1, make.generalParts, false, make.nutValue, 1}, "", 1, 0, true},
      {"make, pieces left over",
       {"Mark", 1, make.generalParts + 4, false, make.nutValue, 1},
       "",
       1,
       4,
       true},
      {"make, a nut short",
       {"Mark", 1, make.generalParts, false, make.nutValue - 1, 30},
       "WarningDesc_Make",
       1,
       make.generalParts,
       false},
      {"make, a piece short",
       {"Mark", 1, make.generalParts - 1, false, make.nutValue, 30},
       "WarningDesc_Make",
       1,
       make.generalParts - 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetFile();
    state->SetServerSync(nullptr);
    rows.clear();
    if (WarningPop::instance) WarningPop::instance->gameObject()->SetActive(false);
    const int upCount = state->user.mainQuest.nowGeUpCount;
    SelectOnly(c.given);
    RecordRows();
    page->UpgradeGeneral();
    FinishReaction();
    const bool changed = c.levelAfter != c.given.level || c.completeAfter != c.given.complete;
    EXPECT_EQ(Warning(), c.warning);
    const InvenItem* g = Owned(7);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->level, c.levelAfter);
    EXPECT_EQ(g->parts, c.partsAfter);
    EXPECT_EQ(g->isCompleteItem, c.completeAfter);
    const std::int64_t cost = c.given.complete ? up.nutValue : make.nutValue;
    EXPECT_EQ(state->user.gold, changed ? c.given.gold - cost : c.given.gold);
    EXPECT_EQ(state->user.mainQuest.nowGeUpCount, upCount + (changed && c.given.complete ? 1 : 0));
    if (changed) {
      const std::string row = std::string("GeneralItem_table ") + c.given.code +
                              " level=" + std::to_string(c.levelAfter) +
                              " parts=" + std::to_string(c.partsAfter) + " complete seen";
      EXPECT_EQ(rows, (std::vector<std::string>{
                          "User_asset gold=" + std::to_string(c.given.gold - cost), row}));
      const std::optional<UserData> saved = Saved();
      ASSERT_TRUE(saved.has_value());
      ASSERT_EQ(saved->invenGeneralItems.size(), 1u);
      EXPECT_EQ(saved->invenGeneralItems[0].level, c.levelAfter);
      EXPECT_EQ(saved->invenGeneralItems[0].isCompleteItem, c.completeAfter);
      // The selection is gone and the list rebuilt around the changed card.
      EXPECT_EQ(Selected(), 0);
      EXPECT_FALSE(ActionShown());
      ASSERT_NE(Card(7), nullptr);
      EXPECT_EQ(Card(7)->item.level, c.levelAfter);
      EXPECT_EQ(Card(7)->item.isCompleteItem, c.completeAfter);
    } else {
      EXPECT_EQ(rows, std::vector<std::string>{});
      EXPECT_FALSE(Saved().has_value());
      EXPECT_EQ(Selected(), 7);  // a refusal leaves the page as it was, and free
    }
  }
}

// After making, the item-made pop-up shows the general; after an upgrade the particle plays
// 0.7 s, then the status pop-up opens at the new level and the page stays busy one frame more.
TEST_F(GeneralPageTest, MakeShowsTheMadePopUpAndUpgradeTheTimedReaction) {
  const LevelGeneral& make = Row("Mark", 1);
  const LevelGeneral& up = Row("Duke", 5);
  Give("Mark", 1, 1, make.generalParts, false);
  Give("Duke", 2, 4, up.generalParts, true);
  Seat(1, 2);
  state->user.gold = make.nutValue + up.nutValue;
  Open();
  page->GeneralBtnClick(1);
  page->UpgradeGeneral();
  EXPECT_FALSE(page->isProceeding);
  EXPECT_TRUE(Shown("Lobby/Popups/MakingPop"));
  Tap("Lobby/Popups/MakingPop/Panel/Content/OkBtn");

  page->GeneralBtnClick(2);
  GeneralItem* card = Card(2);
  page->UpgradeGeneral();
  // The slot carries the new level at once, and so does the file saved at the touch.
  EXPECT_EQ(state->user.assembleData.generalDataR.level, 5);
  const std::optional<UserData> saved = Saved();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->assembleData.generalDataR.level, 5);
  EXPECT_TRUE(page->isProceeding);
  EXPECT_TRUE(On(card->objUpgradeParticle));
  // Busy: a tap on another card is ignored meanwhile.
  page->GeneralBtnClick(1);
  EXPECT_EQ(Selected(), 2);
  const float start = kx::Time::time();
  ASSERT_TRUE(h->RunUntil([this] { return Shown("Lobby/Popups/StatusPop"); }, 120));
  EXPECT_GE(kx::Time::time() - start, 0.65f);
  EXPECT_TRUE(page->isProceeding);
  h->Step(2);
  EXPECT_FALSE(page->isProceeding);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Owned(2)->level, 5);
}

// Selecting: the seen flag is written once (row and file); an equipped general shows the release
// button and its slot's marker; a piece card shows neither button; the explainer opens for a
// piece card until its flag is set.
TEST_F(GeneralPageTest, SelectionButtonsMarkersSeenFlagAndExplainer) {
  Give("Amber", 1, 2, 0, true, /*seen=*/false);
  Give("Mark", 2, 1, 3, false);
  Give("Duke", 3, 2, 0, true);
  Seat(0, 3);
  state->user.firstExample.gr_FirstPiece = false;
  Open();
  EXPECT_TRUE(On(Card(1)->objNewCardFrame));
  ForgetFile();
  RecordRows();
  page->GeneralBtnClick(1);
  EXPECT_FALSE(On(Card(1)->objNewCardFrame));
  EXPECT_TRUE(Owned(1)->isNewCheck);
  EXPECT_EQ(rows,
            std::vector<std::string>{"GeneralItem_table Amber level=2 parts=0 complete seen"});
  EXPECT_TRUE(Saved().has_value());
  EXPECT_TRUE(On(Card(1)->objEquipBtn));
  EXPECT_FALSE(On(Card(1)->objReleaseBtn));
  EXPECT_TRUE(On(Card(1)->objIllustBtn));
  EXPECT_EQ(page->selectSide, 2);

  rows.clear();
  page->GeneralBtnClick(3);  // another card: that one is selected
  EXPECT_EQ(rows, std::vector<std::string>{});
  EXPECT_EQ(Selected(), 3);
  EXPECT_FALSE(On(Card(1)->objIllustBtn));
  EXPECT_TRUE(On(Card(3)->objReleaseBtn));
  EXPECT_FALSE(On(Card(3)->objEquipBtn));
  EXPECT_EQ(page->selectSide, 0);
  EXPECT_TRUE(On(page->objGeneralSelectL));
  EXPECT_FALSE(On(page->objGeneralSelectR));

  page->GeneralBtnClick(2);
  EXPECT_FALSE(On(Card(2)->objEquipBtn));
  EXPECT_FALSE(On(Card(2)->objReleaseBtn));
  EXPECT_TRUE(On(Card(2)->objStatusBtn));
  EXPECT_FALSE(On(page->objGeneralSelectL));
  ASSERT_NE(page->firstPopUp.Get(), nullptr);
  EXPECT_TRUE(On(page->firstPopUp->objPopUp));
  EXPECT_EQ(page->firstPopUp->infoText->key, "expop_generalA");
  page->firstPopUp->ClosePopUp();
  state->user.firstExample.gr_FirstPiece = true;
  page->GeneralBtnClick(2);
  page->GeneralBtnClick(2);
  EXPECT_FALSE(On(page->firstPopUp->objPopUp));
}

// Equip and release: the chooser and the side bar, the slot records, the equip marks, the slot
// icons and markers, the assembly row; neither writes the player file.
TEST_F(GeneralPageTest, EquipReplaceRefuseAndRelease) {
  Give("Amber", 1, 2, 0, true);
  Give("Duke", 2, 3, 0, true);
  Give("Nino", 3, 4, 0, true);
  Seat(0, 1);
  Open();
  ForgetFile();
  RecordRows();
  kx::GameObject* sideBar = LobbyUI::instance->objLeftSideBar.Get();
  EXPECT_TRUE(On(page->objGeneralSkillL));
  EXPECT_FALSE(On(page->objGeneralSkillR));

  // Amber sits left: the right slot refuses it without a change.
  page->GeneralBtnClick(1);
  page->EquipGeneral();
  EXPECT_TRUE(On(page->objEquipFrame));
  EXPECT_FALSE(sideBar->activeSelf());
  page->EquipCheck(1);
  EXPECT_FALSE(On(page->objEquipFrame));
  EXPECT_TRUE(sideBar->activeSelf());
  EXPECT_EQ(state->user.assembleData.generalDataR.id, 0);
  EXPECT_EQ(rows, std::vector<std::string>{});

  // Duke into the occupied left slot: Amber leaves, her card loses its mark.
  page->GeneralBtnClick(2);
  page->EquipGeneral();
  page->EquipCheck(0);
  const EquipData& left = state->user.assembleData.generalDataL;
  EXPECT_EQ(left.id, 2);
  EXPECT_EQ(left.key, "Duke");
  EXPECT_EQ(left.level, 3);
  EXPECT_FALSE(On(Card(1)->objEquipMark));
  EXPECT_TRUE(On(Card(2)->objEquipMark));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(rows, std::vector<std::string>{"Assemble_table L=2 R=0"});
  const std::string icon = page->objGeneralSkillL->GetComponent<kx::Image>()->sprite;
  EXPECT_NE(icon.find("Skill_Duke"), std::string::npos) << icon;

  // Nino right, then released: the slot empties but keeps its key.
  page->GeneralBtnClick(3);
  page->EquipGeneral();
  page->EquipCheck(1);
  EXPECT_TRUE(On(page->objGeneralSkillR));
  page->GeneralBtnClick(3);
  EXPECT_EQ(page->selectSide, 1);
  EXPECT_TRUE(On(page->objGeneralSelectR));
  page->ReleaseGeneral();
  const EquipData& right = state->user.assembleData.generalDataR;
  EXPECT_EQ(right.id, 0);
  EXPECT_EQ(right.level, 0);
  EXPECT_EQ(right.exp, 0);
  EXPECT_EQ(right.key, "Nino");
  EXPECT_FALSE(On(page->objGeneralSkillR));
  EXPECT_FALSE(On(page->objGeneralSelectR));
  EXPECT_FALSE(On(Card(3)->objEquipMark));
  EXPECT_EQ(page->selectSide, 1);  // release leaves the side as it was
  EXPECT_EQ(rows, (std::vector<std::string>{"Assemble_table L=2 R=0", "Assemble_table L=2 R=3",
                                            "Assemble_table L=2 R=0"}));
  EXPECT_FALSE(Saved().has_value());

  // The chooser's cancel.
  page->GeneralBtnClick(3);
  page->EquipGeneral();
  page->EquipCheckCancel();
  EXPECT_FALSE(On(page->objEquipFrame));
  EXPECT_TRUE(sideBar->activeSelf());
}

// The slot icons: select, deselect, an empty slot; by a table of the side chosen and the side
// the page is on.
TEST_F(GeneralPageTest, SlotIconsSelectAndDeselect) {
  struct Case {
    const char* name;
    int before;  // the card selected first (0: none)
    int tap;
    std::int64_t selected;
    int side;
    bool markerL, markerR;
  } cases[] = {
      {"left icon selects its general", 0, 0, 1, 0, true, false},
      {"left icon again deselects", 1, 0, 0, 2, false, false},
      {"empty right icon deselects every card", 1, 1, 0, 2, false, false},
      {"empty right icon while on no side", 0, 1, 0, 2, false, false},
  };
  Give("Amber", 1, 2, 0, true);
  Give("Duke", 2, 2, 0, true);
  Seat(0, 1);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->OpenPage();
    if (c.before != 0) page->GeneralBtnClick(c.before);
    page->SetSelectSide(c.tap);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(page->selectSide, c.side);
    EXPECT_EQ(On(page->objGeneralSelectL), c.markerL);
    EXPECT_EQ(On(page->objGeneralSelectR), c.markerR);
    EXPECT_EQ(ActionShown(), c.selected != 0);
    EXPECT_EQ(Card(1)->isSelect, c.selected == 1);
  }
  // On the right side with its slot emptied (released): its icon does nothing.
  Seat(1, 2);
  page->OpenPage();
  page->GeneralBtnClick(2);
  page->ReleaseGeneral();
  ASSERT_EQ(page->selectSide, 1);
  page->SetSelectSide(1);
  EXPECT_EQ(page->selectSide, 1);
  EXPECT_EQ(Selected(), 0);
}

// The lobby tutorial's calls in its order, no tap between them: the second general is made and
// seated in the right slot.
TEST_F(GeneralPageTest, TheTutorialsCallSequence) {
  const LevelGeneral& make = Row("Mark", 1);
  Give("Amber", 1, 1, 0, true);
  Give("Mark", 2, 1, make.generalParts, false, /*seen=*/false);
  Seat(0, 1);
  state->user.gold = make.nutValue;
  state->user.level = 1;
  state->user.firstExample.gr_FirstPiece = false;
  Open();
  GeneralPage* tutorial = GeneralPage::instance.Get();
  tutorial->GeneralBtnClick(state->user.invenGeneralItems[1].id);
  tutorial->firstPopUp->ClosePopUp();
  tutorial->UpgradeGeneral();
  tutorial->GeneralBtnClick(state->user.invenGeneralItems[1].id);
  tutorial->EquipGeneral();
  tutorial->EquipCheck(1);
  EXPECT_TRUE(Owned(2)->isCompleteItem);
  EXPECT_EQ(state->user.assembleData.generalDataR.id, 2);
  EXPECT_EQ(state->user.assembleData.generalDataR.key, "Mark");
  EXPECT_EQ(state->user.assembleData.generalDataL.id, 1);
  EXPECT_FALSE(tutorial->isProceeding);
}

// What has no step or no selection does nothing and throws nothing: an unknown id, the chooser
// without a selection, a general at the table's last level, a piece card in the chooser.
TEST_F(GeneralPageTest, NoSelectionUnknownIdsAndTheLastLevel) {
  Give("Amber", 1, 60, 500, true);  // the level table ends at 60
  Give("Mark", 2, 1, 2, false);
  state->user.level = 99;
  state->user.gold = 1000000;
  Open();
  page->GeneralBtnClick(12345);
  EXPECT_EQ(Selected(), 0);
  page->EquipCheck(0);
  page->EquipGeneral();
  page->ReleaseGeneral();
  page->UpgradeGeneral();
  page->StatusBtnClick();
  EXPECT_EQ(state->user.assembleData.generalDataL.id, 0);
  EXPECT_FALSE(On(page->objEquipFrame));

  page->GeneralBtnClick(1);
  EXPECT_EQ(Selected(), 1);
  EXPECT_FALSE(ActionShown());
  EXPECT_EQ(Nut(), "1,000,000 / ");  // a cost of 0 prints empty
  page->UpgradeGeneral();
  EXPECT_EQ(Owned(1)->level, 60);
  EXPECT_EQ(state->user.gold, 1000000);
  EXPECT_EQ(Warning(), "");

  page->GeneralBtnClick(2);  // a piece card cannot sit in a slot
  page->EquipGeneral();
  EXPECT_FALSE(On(page->objEquipFrame));
  page->EquipCheck(0);
  EXPECT_EQ(state->user.assembleData.generalDataL.id, 0);
}

// The illustration opens for the general last shown and closes through the page; the level-up
// panel's rebuild lists complete generals only, the raised one selected.
TEST_F(GeneralPageTest, IllustrationAndThePanelsRebuild) {
  Give("Mark", 1, 1, 3, false);
  Give("Nino", 2, 4, 0, true);
  Give("Duke", 3, 2, 0, true);
  Seat(1, 3);
  Open();
  page->IllustPopup();  // no general shown yet
  EXPECT_FALSE(Shown("Lobby/Popups/IllustPop"));
  page->GeneralBtnClick(2);
  Tap(kPage + "/Grid/Cards/2/IllustBtn");  // Duke, Mark, Nino
  ASSERT_TRUE(Shown("Lobby/Popups/IllustPop"));
  EXPECT_TRUE(Shown("Lobby/Popups/IllustPop/Panel/Content/View/Illust/Nino"));
  Tap("Lobby/Popups/IllustPop/Panel/Close");
  EXPECT_FALSE(Shown("Lobby/Popups/IllustPop"));

  state->user.invenGeneralItems[1].level = 5;  // as the panel leaves it
  page->UpdateSelectItem(2, "Nino");
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"Duke", "Nino"}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(Card(2)->isSelect);
  EXPECT_EQ(Card(2)->item.level, 5);
}

// The general chain as the tutorial drives it through its links: the "Mark" entry wherever the
// kit put it, each operation answering how it went (refused when short or with nothing to act
// on, busy during the upgrade's reaction).
TEST_F(GeneralPageTest, TheTutorialsOperationsAnswerHowTheyWent) {
  TutorialLinks& links = TutorialLinks::Current();
  const LevelGeneral& make = Row("Mark", 1);
  const LevelGeneral& up = Row("Mark", 2);
  Give("Duke", 1, 1, 0, true);
  Give("Rook", 3, 1, 0, true);
  Give("Mark", 2, 1, make.generalParts + up.generalParts, false);
  state->user.gold = make.nutValue - 1;
  state->user.firstExample.gr_FirstPiece = false;
  EXPECT_EQ(links.GeneralBtnClick(2), ETutoResult::Refused);  // the page is not open yet
  Open();
  const std::int64_t mark = links.PickGeneralId("Mark");
  ASSERT_EQ(mark, 2);
  EXPECT_EQ(links.GeneralBtnClick(99), ETutoResult::Refused);
  ASSERT_EQ(links.GeneralBtnClick(mark), ETutoResult::Done);
  EXPECT_EQ(Selected(), mark);
  EXPECT_EQ(links.GeneralBtnClick(mark), ETutoResult::Done);  // stays selected
  EXPECT_EQ(Selected(), mark);
  // The first-time notice the selection opened closes without its flag, even ticked.
  ASSERT_TRUE(On(page->firstPopUp->objPopUp));
  page->firstPopUp->NotLookCheckBtn();
  EXPECT_EQ(links.ClosePageFirstPopUp("GeneralPage"), ETutoResult::Done);
  EXPECT_FALSE(On(page->firstPopUp->objPopUp));
  EXPECT_FALSE(state->user.firstExample.gr_FirstPiece);
  EXPECT_EQ(links.ClosePageFirstPopUp("ShopPage"), ETutoResult::Refused);  // it has none
  EXPECT_EQ(links.EquipGeneral(), ETutoResult::Refused);                   // still pieces
  EXPECT_EQ(links.UpgradeGeneral(), ETutoResult::Refused);
  EXPECT_EQ(Warning(), "WarningDesc_Make");
  EXPECT_FALSE(Owned(mark)->isCompleteItem);
  WarningPop::instance->CloseWarningPop();
  state->user.gold = make.nutValue + up.nutValue;
  ASSERT_EQ(links.UpgradeGeneral(), ETutoResult::Done);
  EXPECT_TRUE(Owned(mark)->isCompleteItem);
  EXPECT_EQ(links.CloseMakingPop(), ETutoResult::Done);
  EXPECT_EQ(links.CloseMakingPop(), ETutoResult::Refused);  // already closed
  ASSERT_EQ(links.GeneralBtnClick(mark), ETutoResult::Done);
  ASSERT_EQ(links.EquipGeneral(), ETutoResult::Done);
  ASSERT_EQ(links.GeneralEquipCheck(1), ETutoResult::Done);
  EXPECT_EQ(state->user.assembleData.generalDataR.id, mark);
  // Seated right already: the left slot refuses it.
  ASSERT_EQ(links.GeneralBtnClick(mark), ETutoResult::Done);
  ASSERT_EQ(links.EquipGeneral(), ETutoResult::Done);
  EXPECT_EQ(links.GeneralEquipCheck(0), ETutoResult::Refused);
  EXPECT_EQ(state->user.assembleData.generalDataL.id, 0);
  // One upgrade, then another touch while its reaction runs.
  ASSERT_EQ(links.GeneralBtnClick(mark), ETutoResult::Done);
  ASSERT_EQ(links.UpgradeGeneral(), ETutoResult::Done);
  EXPECT_EQ(links.UpgradeGeneral(), ETutoResult::Busy);
  EXPECT_EQ(links.GeneralBtnClick(1), ETutoResult::Busy);
  EXPECT_EQ(Owned(mark)->level, 2);
  FinishReaction();
  EXPECT_EQ(links.GeneralBtnClick(1), ETutoResult::Done);
}

}  // namespace
