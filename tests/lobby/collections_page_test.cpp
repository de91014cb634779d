// The collection book on the shipped lobby scene: the view the shell sets up, the brand and kind
// choices, the owned colours and counts, the registration of owned items; the server rows of the
// registration, with a refused row sent again later and never twice; and the book's content.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "lobby/collections_page.h"
#include "lobby/lobby_ui.h"
#include "services/fault_injector.h"
#include "tests/lobby/collection_rows.h"
#include "tests/lobby/lobby_scene_fixture.h"
#include "tests/state/back_end_fixture.h"

namespace {

// The tint of an unowned card once at least one code is collected: black at 0.4 alpha.
const kx::Color kDark{0.0f, 0.0f, 0.0f, 0.4f};

// These tests run on the real lobby scene. They write the player's collected codes directly, open
// the page or make a choice, and read the result from the card pictures, colours and count texts.
class CollectionsPageTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    LoadLobby();
    // The page list is filled by the shell and holds pages under a common type, so the cast also
    // checks that this key leads to the collection book.
    page = dynamic_cast<CollectionsPage*>(LobbyUI::instance->dicPageList["CollectionsPage"].Get());
    ASSERT_NE(page, nullptr);
  }

  UserData& user() { return state->user; }

  bool Shown(const kx::Ref<kx::GameObject>& panel) { return panel->activeSelf(); }

  /// How many cards of a panel are shown (they come first).
  static int ShownCards(const std::vector<kx::Ref<CollectionItems>>& cards) {
    int n = 0;
    for (const auto& card : cards) n += card->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  /// Any choice once, so that the next choices refresh.
  void Arm() {
    // Choosing the kind that is already chosen changes no selection; it only uses up the first
    // choice, which stores its value and sets isFirst without redrawing.
    page->TypeClick(page->nowType);
    ASSERT_TRUE(page->isFirst);
  }

  // The order is weapons, bodies, wheels, each text in the form "owned / total" for the chosen
  // brand.
  std::vector<std::string> Counts() {
    return {page->weaponCountText->text, page->bodyCountText->text, page->wheelCountText->text};
  }

  CollectionsPage* page = nullptr;
};

TEST_F(CollectionsPageTest, TheShellSetsUpTheKmdWeaponsWithTheirBrandTexts) {
  const ResourceManager& rss = *services.rss;
  EXPECT_EQ(page->nowBrand, "KMD");
  EXPECT_EQ(page->nowType, "Weapon");
  // The shell's set-up draws the first view but does not count as a choice, so the player's first
  // click still only arms the book.
  EXPECT_FALSE(page->isFirst);
  EXPECT_TRUE(Shown(page->objWpWhCollections));
  EXPECT_FALSE(Shown(page->objBodyCollections));
  EXPECT_FALSE(Shown(page->objToolCollections));
  // GroupRows gives the expected cards and their order: row i belongs on card i. The tests below
  // rely on the same pairing.
  const std::vector<const ItemInfo*> rows = CollectionsPage::GroupRows("KMD", "Weapon");
  ASSERT_EQ(rows.size(), 12u);
  // Weapons and wheels share this panel, so it may hold more cards than a group has rows; the
  // surplus is hidden.
  ASSERT_GE(page->wpwhItems.size(), rows.size());
  EXPECT_EQ(ShownCards(page->wpwhItems), 12);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(page->wpwhItems[i]->image->sprite, "ItemImage/Weapon/WP_KMD/" + rows[i]->itemImage)
        << i;
  const BrandText& kmd = *rss.brandTextInfo.dicBrandText.at("KMD");
  EXPECT_EQ(page->brandName->text, kmd.brand[0]);
  EXPECT_EQ(page->text_1st->text, kmd.text_1[0]);
  EXPECT_EQ(page->text_2st->text, kmd.text_2[0]);
  // Every cell is a square filling its row beside the scroll bar.
  for (const auto& [grid, perRow] :
       {std::pair{page->contentsLayout1, 3}, std::pair{page->contentsLayout2, 6},
        std::pair{page->contentsLayout3, 6}}) {
    const auto* rect = dynamic_cast<kx::RectTransform*>(grid->transform());
    const float width = rect->rect().width;
    EXPECT_EQ(grid->cellSize.x, grid->cellSize.y);
    // Padding, cells, the gaps between them and 20 for the scroll bar add up to the full width.
    // With three columns, no padding, spacing 10 and a width of 620, a cell would be (620 - 20 -
    // 20) / 3, about 193.3.
    EXPECT_NEAR(grid->padding.horizontal() + perRow * grid->cellSize.x +
                    (perRow - 1) * grid->spacing.x + 20.0f,
                width, 0.01f);
  }
}

TEST_F(CollectionsPageTest, AnEmptyCollectionCountsNothingAndLeavesTheSceneColours) {
  user().collectionDatas.clear();
  LobbyUI::instance->OpenPage("CollectionsPage");
  // The totals come from the brand's own groups, so they are right even when nothing is owned.
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0 / 12", "0 / 6", "0 / 6"}));
  Arm();
  for (const char* brand : {"IMT", "TO"}) {
    page->BrandCheck(brand);
    // With no code collected the colouring is left out altogether, so cards stay white instead of
    // all turning dark. The cards of both panels are checked under each brand, whichever panel is
    // showing.
    for (const auto* cards : {&page->wpwhItems, &page->toolItems})
      for (const auto& card : *cards) EXPECT_EQ(card->image->color, kx::Color::white()) << brand;
  }
  // These are the totals of TO, the last brand chosen in the loop.
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0 / 108", "0 / 72", "0 / 54"}));
}

TEST_F(CollectionsPageTest, OneOwnedWeaponIsWhiteAndTheRestOfItsGroupDark) {
  // A single code is enough to switch the colouring on, and it darkens the other eleven cards of
  // the group.
  user().collectionDatas = {"WP_KMD_003"};
  // No choice is made in this test: opening the page refreshes colours and counts by itself.
  LobbyUI::instance->OpenPage("CollectionsPage");
  const std::vector<const ItemInfo*> rows = CollectionsPage::GroupRows("KMD", "Weapon");
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(page->wpwhItems[i]->image->color,
              rows[i]->itemCode == "WP_KMD_003" ? kx::Color::white() : kDark)
        << rows[i]->itemCode;
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1 / 12", "0 / 6", "0 / 6"}));
}

TEST_F(CollectionsPageTest, EachBrandAndKindDrawsItsGroupOnItsPanel) {
  // The codes are spread over brands and kinds, so a count that mixed up groups would show.
  // BD_IMT_02_001, for instance, may raise only the body count of IMT.
  user().collectionDatas = {"BD_IMT_02_001", "WH_288_001", "WH_288_002",
                            "TO_WP_019",     "TO_BD_001",  "WP_SVH_012"};
  LobbyUI::instance->OpenPage("CollectionsPage");
  Arm();
  const struct {
    const char* brand;
    const char* type;
    const char* panel;  // "body", "wpwh", "tool"
    int cards;
    const char* folder;
    std::vector<std::string> counts;  // weapons, bodies, wheels
  } cases[] = {
      {"KMD", "Body", "body", 6, "ItemImage/Body/BD_KMD/", {"0 / 12", "0 / 6", "0 / 6"}},
      {"IMT", "Body", "body", 6, "ItemImage/Body/BD_IMT/", {"0 / 12", "1 / 6", "0 / 6"}},
      {"288", "Wheel", "wpwh", 6, "ItemImage/Wheel/WH_288/", {"0 / 12", "0 / 6", "2 / 6"}},
      {"SVH", "Weapon", "wpwh", 12, "ItemImage/Weapon/WP_SVH/", {"1 / 12", "0 / 6", "0 / 6"}},
      {"TO", "Weapon", "tool", 108, "ItemImage/ToolItem/", {"1 / 108", "1 / 72", "0 / 54"}},
      {"TO", "Body", "tool", 72, "ItemImage/ToolItem/", {"1 / 108", "1 / 72", "0 / 54"}},
      {"TO", "Wheel", "tool", 54, "ItemImage/ToolItem/", {"1 / 108", "1 / 72", "0 / 54"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.brand) + " " + c.type);
    // Both calls redraw because the book is armed. The kind changes first, so the step from 288
    // wheels to SVH weapons passes through 288 weapons; the checks follow the brand choice, which
    // also refreshes the counts.
    page->TypeClick(c.type);
    page->BrandCheck(c.brand);
    const std::map<std::string,
                   std::pair<kx::Ref<kx::GameObject>, std::vector<kx::Ref<CollectionItems>>*>>
        panels{{"body", {page->objBodyCollections, &page->bodyItems}},
               {"wpwh", {page->objWpWhCollections, &page->wpwhItems}},
               {"tool", {page->objToolCollections, &page->toolItems}}};
    // Exactly one of the three panels may be visible. The brand decides first: all TO kinds use
    // the tool panel, and otherwise bodies have their own while weapons and wheels share one.
    for (const auto& [name, panel] : panels) EXPECT_EQ(Shown(panel.first), name == c.panel) << name;
    const auto& cards = *panels.at(c.panel).second;
    EXPECT_EQ(ShownCards(cards), c.cards);
    const std::vector<const ItemInfo*> rows = CollectionsPage::GroupRows(c.brand, c.type);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.cards));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(cards[i]->image->sprite, c.folder + rows[i]->itemImage);
      // The expected colour is worked out from the player's list for every row, so owned and
      // unowned cards are both checked.
      const bool owned = std::count(user().collectionDatas.begin(), user().collectionDatas.end(),
                                    rows[i]->itemCode) > 0;
      EXPECT_EQ(cards[i]->image->color, owned ? kx::Color::white() : kDark) << rows[i]->itemCode;
    }
    // The counts follow the brand and not the kind, which is why the three TO cases expect the
    // same texts.
    EXPECT_EQ(Counts(), c.counts);
  }
}

TEST_F(CollectionsPageTest, TheFirstChoiceOnlyArmsTheBookAndAKindChoiceKeepsTheCounts) {
  user().collectionDatas = {"WP_IMT_001"};
  LobbyUI::instance->OpenPage("CollectionsPage");
  page->TypeClick("Body");  // the first choice: stored, nothing redrawn
  EXPECT_EQ(page->nowType, "Body");
  EXPECT_TRUE(page->isFirst);
  EXPECT_TRUE(Shown(page->objWpWhCollections));
  EXPECT_FALSE(Shown(page->objBodyCollections));
  // Repeating the same kind is not skipped as unchanged: this second click is the one that brings
  // up the body panel.
  page->TypeClick("Body");
  EXPECT_TRUE(Shown(page->objBodyCollections));
  EXPECT_FALSE(Shown(page->objWpWhCollections));

  page->BrandCheck("IMT");  // a brand choice refreshes the counts
  EXPECT_EQ(Counts()[0], "1 / 12");
  // The code is added behind the page's back, so the next two choices show what each of them
  // refreshes: the card turns white at once while the text still says 1.
  user().collectionDatas.push_back("WP_IMT_002");
  page->TypeClick("Weapon");  // a kind choice redraws pictures and colours, not the counts
  EXPECT_EQ(page->wpwhItems[1]->image->color, kx::Color::white());
  EXPECT_EQ(Counts()[0], "1 / 12");
  // Choosing the brand that is already chosen still recounts, which brings the text to 2.
  page->BrandCheck("IMT");
  EXPECT_EQ(Counts()[0], "2 / 12");
  // The unbound projectile control only logs.
  h->ExpectError("Click");
  page->ProjectileBtnClick();
  EXPECT_EQ(page->nowType, "Weapon");
  // A later opening refreshes texts, colours and counts but not the pictures.
  page->TypeClick("Wheel");
  // Setting the field directly makes the drawn kind and the stored kind differ. If opening redrew
  // the pictures, the body panel would appear; the wheel pictures staying in place shows that it
  // does not.
  page->nowType = "Body";
  LobbyUI::instance->OpenPage("CollectionsPage");
  EXPECT_TRUE(Shown(page->objWpWhCollections));
  // rfind with position 0 returns 0 exactly when the text starts with the given prefix.
  EXPECT_EQ(page->wpwhItems[0]->image->sprite.rfind("ItemImage/Wheel/WH_IMT/", 0), 0u);
}

TEST_F(CollectionsPageTest, RegistrationTakesWholeItemsAndBodyOrWheelPiecesOnce) {
  // Local save: nothing is sent anywhere.
  user().invenWeaponItems.clear();
  user().invenBodyItems.clear();
  user().invenWheelItems.clear();
  user().invenToolItems.clear();
  user().collectionDatas = {"WP_KMD_001"};
  // Builds an inventory entry: a complete item has no parts, an incomplete one has three and its
  // flag is off.
  auto piece = [](const std::string& code, bool complete) {
    InvenItem item;
    item.itemcode = code;
    item.parts = complete ? 0 : 3;
    item.isCompleteItem = complete;
    return item;
  };
  user().invenWeaponItems = {piece("WP_KMD_001", true), piece("WP_IMT_004", true)};
  // Weapon pieces live in a list of their own, which registration does not take. Incomplete bodies
  // and wheels stand in the same lists as whole ones and do register.
  user().invenWeaponPartItems = {piece("WP_SVH_009", false)};
  user().invenBodyItems = {piece("BD_288_03_001", false), piece("BD_KMD_01_001", true)};
  user().invenWheelItems = {piece("WH_SVH_002", false)};
  // The same tool twice gives one code, so duplicates within a single pass are caught as well as
  // codes known from before.
  user().invenToolItems = {piece("TO_WH_003", true), piece("TO_WH_003", true)};
  user().invenGeneralItems = {piece("Megi", true)};
  user().invenItems = {piece("IT_Exp_001", true)};
  page->ItemListCheck();
  // The second pass finds every code already registered and must add nothing.
  page->ItemListCheck();
  // The code held before stays in front and new ones follow by kind: weapons, bodies, wheels,
  // tools. The general item and the IT_ item leave no entry.
  EXPECT_EQ(user().collectionDatas,
            (std::vector<std::string>{"WP_KMD_001", "WP_IMT_004", "BD_288_03_001", "BD_KMD_01_001",
                                      "WH_SVH_002", "TO_WH_003"}));
  // A code stays once the item is gone.
  user().invenWeaponItems.clear();
  // Registration only adds. The weapon list is empty now, yet all six codes remain.
  page->ItemListCheck();
  EXPECT_EQ(user().collectionDatas.size(), 6u);
  // The weapon itself, once owned, registers.
  user().invenWeaponItems = {piece("WP_SVH_009", true)};
  page->ItemListCheck();
  // Its piece was passed over earlier, so the code is new here and goes to the end of the list.
  EXPECT_EQ(user().collectionDatas.back(), "WP_SVH_009");
}

TEST_F(CollectionsPageTest, ContentEveryBrandHasItsTextsAndEveryGroupFitsItsPanel) {
  const ResourceManager& rss = *services.rss;
  for (const char* brand : {"KMD", "IMT", "288", "SVH", "TO"}) {
    SCOPED_TRACE(brand);
    const auto it = rss.brandTextInfo.dicBrandText.find(brand);
    ASSERT_NE(it, rss.brandTextInfo.dicBrandText.end());
    EXPECT_FALSE(it->second->brand[0].empty());
    EXPECT_FALSE(it->second->text_1[0].empty());
    EXPECT_FALSE(it->second->text_2[0].empty());
    for (const char* type : {"Body", "Weapon", "Wheel"}) {
      const std::vector<const ItemInfo*> rows = CollectionsPage::GroupRows(brand, type);
      EXPECT_FALSE(rows.empty()) << type;
      // The same choice of panel as in the view: the brand TO is tested before the kind, because
      // its bodies go to the tool panel too.
      const std::size_t cards = std::string(brand) == "TO"    ? page->toolItems.size()
                                : std::string(type) == "Body" ? page->bodyItems.size()
                                                              : page->wpwhItems.size();
      // A group with more rows than its panel has cards would leave items with no card to show
      // them.
      EXPECT_LE(rows.size(), cards) << type;
      for (const ItemInfo* row : rows) {
        const std::string folder =
            std::string(brand) == "TO"      ? "ItemImage/ToolItem/"
            : std::string(type) == "Body"   ? "ItemImage/Body/BD_" + std::string(brand) + "/"
            : std::string(type) == "Weapon" ? "ItemImage/Weapon/WP_" + std::string(brand) + "/"
                                            : "ItemImage/Wheel/WH_" + std::string(brand) + "/";
        // Loading the picture catches a table row whose image name does not exist in the folder of
        // its group.
        EXPECT_TRUE(Sprite::Load(folder + row->itemImage).has_value()) << row->itemCode;
      }
    }
  }
}

// --- the server's rows ------------------------------------------------------------------------

/// The game-server client on the stand-in, reachable through Core as the lobby reaches it.
class CollectionRowsTest : public BackEndTest {
 protected:
  // The services are registered before the login and the page comes last. It is a bare component
  // with no scene around it, which is enough for ItemListCheck.
  void SetUp() override {
    BackEndTest::SetUp();
    RegisterServices();
    FirstLogin();
    page = kx::GameObject::Create("CollectionsPage")->AddComponent<CollectionsPage>();
  }

  // Uses the Core already held or the live instance, and creates one that survives scene loads if
  // there is neither. The two entries are overwritten on every call, so calling it again after
  // Restart points the same Core at the current state and server client.
  void RegisterServices() {
    if (core == nullptr) core = Core::instance.Get();
    if (core == nullptr) {
      kx::GameObject* boot = kx::GameObject::Create("Boot");
      kx::Object::DontDestroyOnLoad(boot);
      core = boot->AddComponent<Core>();
    }
    core->managerDic[std::type_index(typeid(StateManager))] = state;
    core->managerDic[std::type_index(typeid(BackEndManager))] = bm;
  }

  std::vector<std::string> ServerCodes() { return lobby_test::ServerCollectionCodes(Server()); }

  // Rows and local codes are compared as sorted lists: the order does not matter, but a missing or
  // doubled code still shows.
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // Puts the weapon into the local inventory only; the collection and the server learn of it at
  // the next ItemListCheck.
  void Own(const std::string& weapon) {
    InvenItem item;
    item.itemcode = weapon;
    item.isCompleteItem = true;
    state->user.invenWeaponItems.push_back(item);
  }

  Core* core = nullptr;
  CollectionsPage* page = nullptr;
};

TEST_F(CollectionRowsTest, EachCodeGetsOneRowAndARefusedRowIsSentAtTheNextRegistration) {
  page->ItemListCheck();  // the starter items
  const std::vector<std::string> starter = state->user.collectionDatas;
  ASSERT_FALSE(starter.empty());
  // One row per starter item is the baseline from which the later counts are taken.
  EXPECT_EQ(Sorted(ServerCodes()), Sorted(starter));

  Own("WP_IMT_004");
  Own("WP_288_007");
  Server().Faults().Arm(kx::svc::FaultKind::ServerError, "InsertPrivate");
  page->ItemListCheck();  // the first new row fails, the second is stored
  // Both codes enter the local collection although one insert failed, so the local list alone
  // cannot tell what the server lacks; pendingCollections does.
  EXPECT_EQ(state->user.collectionDatas.size(), starter.size() + 2);
  EXPECT_EQ(bm->pendingCollections, std::vector<std::string>{"WP_IMT_004"});
  const std::vector<std::string> stored = ServerCodes();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "WP_IMT_004"), 0);
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "WP_288_007"), 1);

  // A refusal is a different kind of fault from the server error above, but the code has to wait
  // in the same way and stay listed once.
  Server().Faults().Arm(kx::svc::FaultKind::Refusal, "InsertPrivate");
  page->ItemListCheck();  // refused again: still waiting
  EXPECT_EQ(bm->pendingCollections, std::vector<std::string>{"WP_IMT_004"});

  page->ItemListCheck();
  // The pass before this one sends the waiting code; this one has nothing left to send. A repeated
  // insert would make the sorted lists below differ.
  page->ItemListCheck();
  EXPECT_TRUE(bm->pendingCollections.empty());
  EXPECT_EQ(Sorted(ServerCodes()), Sorted(state->user.collectionDatas));

  // The next run loads the list the server holds.
  Restart();
  RegisterServices();
  SignIn();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(Sorted(state->user.collectionDatas), Sorted(ServerCodes()));
  // The starter items are owned again after the sign-in, but their codes came back with the loaded
  // list, so no row is inserted for them.
  page->ItemListCheck();
  EXPECT_EQ(ServerCodes().size(), state->user.collectionDatas.size()) << "no second row";
}

TEST_F(CollectionRowsTest, InsertReportsTheServersAnswerAndKeepsEachRefusedCodeOnce) {
  EXPECT_TRUE(bm->InsertCollections("WP_KMD_002"));
  EXPECT_TRUE(bm->pendingCollections.empty());
  // Two failures are armed: the first insert uses one and the first retry the other, so the second
  // retry succeeds.
  Server().Faults().Arm(kx::svc::FaultKind::ServerError, "InsertPrivate", 2);
  EXPECT_FALSE(bm->InsertCollections("WP_KMD_003"));
  bm->RetryPendingCollections();  // fails once more
  // The failed retry must leave the code in the list once. A second entry would be sent as a
  // second row later.
  EXPECT_EQ(bm->pendingCollections, std::vector<std::string>{"WP_KMD_003"});
  bm->RetryPendingCollections();
  EXPECT_TRUE(bm->pendingCollections.empty());
  const std::vector<std::string> codes = ServerCodes();
  // Exactly one row each: the direct insert was not repeated by the retries, and the delayed code
  // was neither lost nor doubled.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "WP_KMD_002"), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "WP_KMD_003"), 1);
}

}  // namespace
