// The tutorial's card highlights on the shipped lobby with its real pages: wherever the chain's
// pick sits in the page's grid, the highlight shown goes into the mirror cell over that card's
// rectangle (the grid scrolled first when the card is below the first screenful), and a tap on
// it selects that card. A pick the overlay cannot point at ends the chain with the overlay
// hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "equipment/bodies_page.h"
#include "equipment/equip_rules.h"
#include "equipment/general_page.h"
#include "equipment/item_base.h"
#include "equipment/making_pop.h"
#include "equipment/tool_item.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "equipment/wheels_page.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_routine.h"
#include "state/state_manager.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

constexpr const char* kOverlay = "Lobby/TutorialPanel/";

std::string Cards(const std::string& page) {
  return "Lobby/Pages/" + page + "/Content/Grid/Cards";
}

kx::Rect ScreenRectOf(const kx::GameObject* o) {
  auto* rt = o != nullptr ? dynamic_cast<kx::RectTransform*>(o->transform()) : nullptr;
  return rt != nullptr ? rt->screenRect() : kx::Rect{};
}

::testing::AssertionResult SameRect(const kx::Rect& a, const kx::Rect& b) {
  constexpr float kPixel = 0.1f;
  if (std::abs(a.xMin() - b.xMin()) < kPixel && std::abs(a.xMax() - b.xMax()) < kPixel &&
      std::abs(a.yMin() - b.yMin()) < kPixel && std::abs(a.yMax() - b.yMax()) < kPixel)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.xMin() << ", " << a.yMin() << ")-(" << a.xMax() << ", " << a.yMax() << ") vs ("
         << b.xMin() << ", " << b.yMin() << ")-(" << b.xMax() << ", " << b.yMax() << ")";
}

InvenItem Entry(const std::string& code, std::int64_t id, bool complete, int parts) {
  InvenItem e;
  e.id = id;
  e.itemcode = code;
  e.level = 1;
  e.isCompleteItem = complete;
  e.parts = parts;
  e.isNewCheck = true;
  return e;
}

equip::LevelCost CostOf(const std::string& code, int level) {
  const std::optional<equip::LevelCost> cost = equip::LevelRow(*Core::RSS(), code, level);
  EXPECT_TRUE(cost.has_value()) << code;
  return cost.value_or(equip::LevelCost{});
}

/// Parts of "WP_KMD_001" in stack `id`, the player given the nuts and stones its making asks for.
InvenItem MakeableWeaponParts(UserData& u, std::int64_t id) {
  const equip::LevelCost make = CostOf("WP_KMD_001", 1);
  u.gold = make.nuts;
  u.brandValue_KMD = make.stones;
  return Entry("WP_KMD_001", id, false, static_cast<int>(make.pieces));
}

class TutorialCardsTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    // The progress check starts no chain at the lobby's opening: each case calls its entry.
    state->user.firstExample.lobby_Tuto1 = true;
    state->user.level = 30;
  }

  void Enter() {
    LoadLobby();
    overlay = TutorialRoutine::Current().Get();
    ASSERT_NE(overlay, nullptr);
  }
  /// The player `kit` given what `give` adds, in a lobby loaded anew.
  void EnterWith(const UserData& kit, const std::function<void(UserData&)>& give) {
    state->user = kit;
    give(state->user);
    Enter();
  }

  /// The shown highlight `name` sits in `<grid>/Cell_<cell>` and over the card of grid place
  /// `place` on page `page`, and that card lies wholly in the page grid's view.
  void ExpectOverCard(const std::string& name, const std::string& grid, int cell,
                      const std::string& page, int place) {
    ExpectOverCardIn(name, grid, cell, Cards(page), place);
  }
  /// The same on the grid whose cards are under `cards`.
  void ExpectOverCardIn(const std::string& name, const std::string& grid, int cell,
                        const std::string& cards, int place) {
    h->Step();  // the layout pass
    const std::string path = kOverlay + grid + "/Cell_" + std::to_string(cell) + "/" + name;
    const kx::GameObject* mark = h->Find(path);
    ASSERT_NE(mark, nullptr) << path << " (not in that cell)";
    EXPECT_TRUE(mark->activeInHierarchy()) << path;
    const kx::GameObject* card = h->Find(cards + "/" + std::to_string(place));
    ASSERT_NE(card, nullptr) << cards << " card " << place;
    EXPECT_TRUE(SameRect(ScreenRectOf(mark), ScreenRectOf(card))) << name << " over " << place;
    const kx::Rect view = ScreenRectOf(h->Find(cards.substr(0, cards.rfind('/'))));
    const kx::Rect over = ScreenRectOf(card);
    EXPECT_TRUE(over.yMin() >= view.yMin() - 0.1f && over.yMax() <= view.yMax() + 0.1f)
        << cards << " card " << place << " is not in view";
  }

  /// Taps the highlight `name` in its cell.
  void TapCard(const std::string& name, const std::string& grid, int cell) {
    Tap(kOverlay + grid + "/Cell_" + std::to_string(cell) + "/" + name);
    h->Step();
  }

  TutorialRoutine* overlay = nullptr;
};

std::int64_t Selected(const ItemBase* card) {
  return card != nullptr ? card->item.id : 0;
}

// Chains whose pick is not where a new player has it: the highlight follows the pick.
TEST_F(TutorialCardsTest, TheCardHighlightLiesOverThePickedCardAndItsTapSelectsIt) {
  struct Case {
    const char* name;
    std::function<void(UserData&)> give;
    void (TutorialRoutine::*entry)();
    const char* pageTap;  // the page highlight that opens the page
    const char* page;
    const char* highlight;
    const char* grid;
    int place;  // of the picked card in the page's grid
    int cell;   // of the mirror grid, over that card
    std::int64_t picked;
    std::function<std::int64_t()> selected;
  };
  const auto weaponSelected = [] { return Selected(WeaponsPage::instance->GetSelectItem()); };
  const Case cases[] = {
      {"two weapon-parts stacks, only the second can be made",
       [](UserData& u) {
         u.invenWeaponPartItems = {Entry("WP_KMD_007", 71, false, 1), MakeableWeaponParts(u, 72)};
       },
       &TutorialRoutine::Tuto_1_1_Clear, "WP_PageBtn", "WeaponsPage", "WP_MakingItemBtn",
       "WeaponGrid", 2, 2, 72, weaponSelected},
      {"the makeable parts on the second line, below the first screenful",
       [](UserData& u) {
         // One whole line of weapon cards shows: the grid scrolls its second line up as far as
         // it goes (short of a whole line, at its end), and the card lies under the first line's
         // cell of its column, the mirror lowered by what the grid could not scroll.
         for (std::int64_t id = 61; id <= 64; ++id)
           u.invenWeaponItems.push_back(Entry("WP_KMD_001", id, true, 0));
         u.invenWeaponPartItems = {MakeableWeaponParts(u, 72)};
       },
       &TutorialRoutine::Tuto_1_1_Clear, "WP_PageBtn", "WeaponsPage", "WP_MakingItemBtn",
       "WeaponGrid", 5, 1, 72, weaponSelected},
      {"the tutorial body third",
       [](UserData& u) {
         u.invenBodyItems.push_back(Entry("BD_KMD_01_001", 81, true, 0));
         u.invenBodyItems.push_back(Entry("BD_KMD_03_001", 82, false, 3));
       },
       &TutorialRoutine::Tuto_1_5_Clear, "BD_PageBtn", "BodiesPage", "BD_MakingItemBtn", "BodyGrid",
       2, 2, 82, [] { return Selected(BodiesPage::instance->GetSelectItem()); }},
      {"the first wheel after the equipped one",
       [](UserData& u) {
         // The page lists the equipped wheel first; the pick is the inventory's first.
         u.invenWheelItems.insert(u.invenWheelItems.begin(), Entry("WH_KMD_001", 91, true, 0));
       },
       nullptr, "WH_PageBtn", "WheelsPage", "WH_UpgradeItemBtn", "WheelGrid", 1, 1, 91,
       [] { return Selected(WheelsPage::instance->GetSelectItem()); }},
  };
  const UserData kit = state->user;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterWith(kit, c.give);
    if (c.entry != nullptr) {
      std::invoke(c.entry, overlay);
    } else {
      // The wheels page comes after the bodies chain's equip step.
      overlay->Tuto_1_5_Clear();
      overlay->objBD_PageBtn->SetActive(false);
      overlay->objWH_PageBtn->SetActive(true);
    }
    h->Step();
    Tap(kOverlay + std::string(c.pageTap));
    ASSERT_EQ(LobbyUI::instance->currentPage->key, c.page);
    ExpectOverCard(c.highlight, c.grid, c.cell, c.page, c.place);
    TapCard(c.highlight, c.grid, c.cell);
    EXPECT_EQ(c.selected(), c.picked);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(h->Find(kOverlay + std::string(c.grid) + "/Cell_" + std::to_string(c.cell) + "/" +
                         c.highlight)
                     ->activeSelf());
  }
}

// The server-mode kit lists the generals "Nino", "Duke", "Amber", "Redeemer", "Megi", "Mark",
// then the equipped "Stella": the page shows "Mark" second at its first listing, then, made, in
// its inventory place, below the first screenful. Its highlights follow it there.
TEST_F(TutorialCardsTest, TheServerKitsMarkIsFollowedFromSecondToBelowTheFirstScreen) {
  UserData& u = state->user;
  std::vector<InvenItem> serverOrder;
  for (const char* code : {"Nino", "Duke", "Amber", "Redeemer", "Megi", "Mark", "Stella"})
    for (const InvenItem& g : u.invenGeneralItems)
      if (g.itemcode == code) serverOrder.push_back(g);
  ASSERT_EQ(serverOrder.size(), u.invenGeneralItems.size());
  u.invenGeneralItems = serverOrder;
  InvenItem& mark = u.invenGeneralItems[5];
  mark.parts = 999;
  const std::int64_t markId = mark.id;
  u.gold = 100000000;
  u.firstExample.firstMarkPieceDrop = true;
  u.firstExample.lobby_Tuto8 = true;  // row 7 stays quiet; the entry is called below
  Enter();
  u.firstExample.lobby_Tuto8 = false;  // the page's first listing puts "Mark" second
  overlay->Tuto_General();
  h->Step();
  Tap(std::string(kOverlay) + "GE_PageBtn");
  ASSERT_EQ(LobbyUI::instance->currentPage->key, "GeneralPage");
  ExpectOverCard("GE_ItemBtn", "GeneralGrid", 1, "GeneralPage", 1);
  TapCard("GE_ItemBtn", "GeneralGrid", 1);
  ASSERT_EQ(Selected(GeneralPage::instance->selectItem.Get()), markId);
  overlay->GeneralMakingItemBtn();
  ASSERT_TRUE(h->RunUntil(
      [] { return MakingPop::instance && MakingPop::instance->gameObject()->activeInHierarchy(); },
      60));
  ASSERT_TRUE(h->RunUntil([] { return !GeneralPage::instance->isProceeding; }, 60));
  overlay->MakingPopCancleBtn();
  // Listed in its inventory place now: after "Stella" and the five before it, place 6. The
  // mirror shows five whole lines from the top: the grid scrolls two lines down and the card
  // sits under the fifth cell.
  ExpectOverCard("GE_ItemBtn2", "GeneralGrid", 4, "GeneralPage", 6);
  TapCard("GE_ItemBtn2", "GeneralGrid", 4);
  EXPECT_EQ(Selected(GeneralPage::instance->selectItem.Get()), markId);
  h->Step();
  // The equip button's highlight goes on the same card.
  const kx::GameObject* equip = h->Find(std::string(kOverlay) + "GeneralGrid/Cell_4/GE_EquipBtn");
  ASSERT_NE(equip, nullptr);
  EXPECT_TRUE(equip->activeInHierarchy());
}

// The tool-link chain's two cards: the equipped weapon, then the first tool its list shows.
TEST_F(TutorialCardsTest, ToolLinkHighlightsLieOverTheEquippedWeaponAndTheFirstListedTool) {
  const std::int64_t equipped = state->user.assembleData.weaponKeyList.at(0).weaponData.id;
  Enter();
  overlay->Tuto_1_10_Clear();
  h->Step();
  Tap(std::string(kOverlay) + "WP_PageBtn");
  ExpectOverCard("WP_ToolItemBtn", "WeaponGrid", 0, "WeaponsPage", 0);
  TapCard("WP_ToolItemBtn", "WeaponGrid", 0);
  ASSERT_EQ(Selected(WeaponsPage::instance->GetSelectItem()), equipped);
  overlay->WeaponToolPageBtn();
  ASSERT_NE(WeaponToolPage::instance.Get(), nullptr);
  const std::int64_t first = WeaponToolPage::instance->firstId;
  ASSERT_NE(first, 0);
  ExpectOverCardIn("TO_ItemBtn", "ToolGrid", 0,
                   "Lobby/Pages/WeaponsPage/Content/ToolEquipPage/Panel/Grid/Cards", 0);
  TapCard("TO_ItemBtn", "ToolGrid", 0);
  EXPECT_EQ(Selected(WeaponToolPage::instance->selectItem.Get()), first);
}

// A pick the overlay cannot point at: none in the inventory, or an entry the page lists no card
// for. The chain ends at once, the overlay hidden, a line saying why.
TEST_F(TutorialCardsTest, APickWithoutACardToPointAtEndsTheChainWithTheOverlayHidden) {
  struct Case {
    const char* name;
    std::function<void(UserData&)> give;
    void (TutorialRoutine::*entry)();
    const char* pageTap;
    kx::Ref<kx::GameObject> TutorialRoutine::*highlight;
  } cases[] = {
      {"no tutorial body", [](UserData&) {}, &TutorialRoutine::Tuto_1_5_Clear, "BD_PageBtn",
       &TutorialRoutine::objBD_MakingItemBtn},
      {"weapon parts the page cannot list",
       [](UserData& u) { u.invenWeaponPartItems = {Entry("WP_NOT_A_WEAPON", 71, false, 5)}; },
       &TutorialRoutine::Tuto_1_1_Clear, "WP_PageBtn", &TutorialRoutine::objWP_MakingItemBtn},
  };
  const UserData kit = state->user;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterWith(kit, c.give);
    std::invoke(c.entry, overlay);
    h->Step();
    const std::size_t mark = h->LogLines().size();
    Tap(kOverlay + std::string(c.pageTap));
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    bool logged = false;
    const std::vector<std::string> lines = h->LogLines();
    for (std::size_t i = mark; i < lines.size(); ++i)
      logged = logged || lines[i].find("the tutorial ends here") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE((overlay->*c.highlight)->activeSelf());
  }
}

}  // namespace
