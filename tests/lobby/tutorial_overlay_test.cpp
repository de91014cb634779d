// The shipped tutorial overlay against the lobby it lies over: at every screen proportion the
// canvas scaler takes (narrower than 16:9 it keeps the width, wider the height), each highlight
// covers the control its step drives, each mirror grid lays its cells where its page lays its
// cards, and a highlight on a card's button sits where that button sits on a card of the cell's
// size.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/core/screen.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_routine.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

using Field = kx::Ref<kx::GameObject> TutorialRoutine::*;

constexpr const char* kPages = "Lobby/Pages/";
constexpr const char* kSide = "Lobby/LeftSideBar/";
constexpr const char* kPops = "Lobby/Popups/";

// The screens: square, tablets, the reference 16:9, phones, and a wide monitor (pixels).
struct ScreenCase {
  const char* name;
  int width;
  int height;
};
const ScreenCase kScreens[] = {{"1:1", 1080, 1080},    {"4:3", 1440, 1080},
                               {"16:10", 1728, 1080},  {"16:9", 1920, 1080},
                               {"19.5:9", 2340, 1080}, {"21:9", 2520, 1080},
                               {"32:9", 3840, 1080},   {"9:16 window", 1080, 1920}};

// Highlights over a control of a page, a pop-up or the side bar; `movedBy` names the control's
// tween that brings it where the step shows it.
struct ControlCase {
  Field field;
  const char* step;  // the operation it calls, ":" and the argument when it passes one
  std::string control;
  const char* movedBy = nullptr;
};

// Highlights over a card (or a button of the card) of a mirror grid.
struct CardCase {
  Field field;
  const char* step;
  const char* grid;  // the mirror grid's object under the overlay
  int cell;
  const char* button;  // "" for the whole card
};

// A mirror grid and the page grid it copies; `pageGrid` carries the page's GridLayoutGroup,
// `pageObject` the object whose showing sets the page's cell size, `cardTemplate` the card.
struct GridCase {
  const char* grid;
  std::string pageGrid;
  std::string pageObject;
  std::string cardTemplate;
};

std::string Page(const std::string& rest) {
  return kPages + rest;
}

const std::vector<ControlCase>& Controls() {
  static const std::vector<ControlCase> cases = {
      {&TutorialRoutine::objChapterBtn, "ChapterBtn", Page("MainLobby/Content/StageBtn")},
      {&TutorialRoutine::objStageBtn, "StageBtn",
       Page("ChapterPage/Content/Panels/Normal/Chapter_1/Stages/Stage_1")},
      {&TutorialRoutine::objStartBtn, "StartBtn",
       std::string(kPops) + "StageSelectPop/Panel/Content/StartBtn"},
      {&TutorialRoutine::objAdventureBtn, "AdventureBtn", std::string(kSide) + "AdventureTap"},
      {&TutorialRoutine::objWP_PageBtn, "PageBtn:WeaponsPage", std::string(kSide) + "WeaponTap"},
      {&TutorialRoutine::objWP_MakingBtn, "WeaponMakingBtn",
       Page("WeaponsPage/Content/Info/ActionBtn")},
      {&TutorialRoutine::objWP_UpgradeBtn, "WeaponUpgradeBtn",
       Page("WeaponsPage/Content/Info/ActionBtn")},
      {&TutorialRoutine::objWP_ToggleBtn, "WeaponToggleBtn",
       Page("WeaponsPage/Content/Preview/Equip/Btns/EquipSlot_B2")},
      {&TutorialRoutine::objWP_ToolPageBtn, "WeaponToolPageBtn",
       Page("WeaponsPage/Content/ToolFrame"), "In"},
      {&TutorialRoutine::objTO_SelectBtn, "ToolSelectBtn",
       Page("WeaponsPage/Content/ToolEquipPage/Panel/EquipBtn")},
      {&TutorialRoutine::objTO_AutoBtn, "ToolAutoBtn",
       Page("ToolsPage/Content/ToolUpPage/AutoBtn")},
      {&TutorialRoutine::objTO_CombineBtn, "ToolCombineBtn",
       Page("ToolsPage/Content/ToolUpPage/CombineBtn")},
      {&TutorialRoutine::objTool_PageBtn, "PageBtn:ToolsPage", std::string(kSide) + "ToolTap"},
      {&TutorialRoutine::objBD_PageBtn, "PageBtn:BodiesPage", std::string(kSide) + "BodyTap"},
      {&TutorialRoutine::objBD_MakingBtn, "BodyMakingBtn",
       Page("BodiesPage/Content/Info/ActionBtn")},
      {&TutorialRoutine::objWH_PageBtn, "PageBtn:WheelsPage", std::string(kSide) + "WheelTap"},
      {&TutorialRoutine::objWH_UpgradeBtn, "WheelUpgradeBtn",
       Page("WheelsPage/Content/Info/ActionBtn")},
      {&TutorialRoutine::objShop_PageBtn, "PageBtn:ShopPage", std::string(kSide) + "ShopTap"},
      {&TutorialRoutine::objShop_GachaTapBtn, "GachaTapBtn", Page("ShopPage/Content/Tabs/Tab2")},
      {&TutorialRoutine::objShop_ToggleBtn, "GachaToggleBtn",
       Page("ShopPage/Content/List2/SubTabs/Sub1")},
      // In the equipment list, which the toggle step has scrolled to its middle.
      {&TutorialRoutine::objShop_GachaStarBtn, "GachaStartBtn",
       Page("ShopPage/Content/List2/Detail1/Pools/Tool/Each")},
      {&TutorialRoutine::objShop_BackBtn, "ShopBackBtn", Page("ShopPage/Back")},
      {&TutorialRoutine::objGE_PageBtn, "PageBtn:GeneralPage", std::string(kSide) + "GeneralTap"},
      {&TutorialRoutine::objGE_MakingBtn, "GeneralMakingItemBtn",
       Page("GeneralPage/Content/Info/ActionBtn")},
      {&TutorialRoutine::objGE_SlotBtn, "GeneralSlotBtn",
       Page("GeneralPage/Content/EquipFrame/Panel/RightBtn")},
      {&TutorialRoutine::objBackBtn, "ShopPageBtn", Page("WeaponsPage/Back")},
      {&TutorialRoutine::objMakingCancleBtn, "MakingPopCancleBtn",
       std::string(kPops) + "MakingPop/Panel/Content/OkBtn"},
      {&TutorialRoutine::objStatusCancleBtn, "StatusPopCancleBtn",
       std::string(kPops) + "StatusPop/Panel/Close"},
  };
  return cases;
}

const std::vector<CardCase>& Cards() {
  static const std::vector<CardCase> cases = {
      {&TutorialRoutine::objWP_MakingItemBtn, "WeaponPartItemBtn", "WeaponGrid", 1, ""},
      {&TutorialRoutine::objWP_UpgradeItemBtn, "WeaponItemBtn", "WeaponGrid", 1, ""},
      {&TutorialRoutine::objWP_EquipBtn, "WeaponEquipBtn", "WeaponGrid", 1, "EquipBtn"},
      {&TutorialRoutine::objWP_ToolItemBtn, "WeaponToolItemBtn", "WeaponGrid", 0, ""},
      {&TutorialRoutine::objTO_ItemBtn, "ToolItemBtn", "ToolGrid", 0, ""},
      {&TutorialRoutine::objBD_MakingItemBtn, "BodyPartItemBtn", "BodyGrid", 1, ""},
      {&TutorialRoutine::objBD_SelectBtn, "BodyItemBtn", "BodyGrid", 1, ""},
      {&TutorialRoutine::objBD_EquipBtn, "BodyEquipBtn", "BodyGrid", 1, "SetBtn"},
      {&TutorialRoutine::objWH_UpgradeItemBtn, "WheelItemBtn", "WheelGrid", 0, ""},
      {&TutorialRoutine::objGE_ItemBtn, "GeneralItemBtn", "GeneralGrid", 1, ""},
      {&TutorialRoutine::objGE_ItemBtn2, "GeneralItemBtn2", "GeneralGrid", 1, ""},
      {&TutorialRoutine::objGE_EquipBtn, "GeneralEquipBtn", "GeneralGrid", 1, "EquipBtn"},
  };
  return cases;
}

const std::vector<GridCase>& Grids() {
  static const std::vector<GridCase> cases = {
      {"WeaponGrid", Page("WeaponsPage/Content/Grid/Cards"), Page("WeaponsPage"),
       Page("WeaponsPage/Content/Templates/WeaponItem")},
      {"BodyGrid", Page("BodiesPage/Content/Grid/Cards"), Page("BodiesPage"),
       Page("BodiesPage/Content/Templates/BodyItem")},
      {"WheelGrid", Page("WheelsPage/Content/Grid/Cards"), Page("WheelsPage"),
       Page("WheelsPage/Content/Templates/WheelItem")},
      {"GeneralGrid", Page("GeneralPage/Content/Grid/Cards"), Page("GeneralPage"),
       Page("GeneralPage/Content/Templates/GeneralItem")},
      {"ToolGrid", Page("WeaponsPage/Content/ToolEquipPage/Panel/Grid/Cards"),
       Page("WeaponsPage/Content/ToolEquipPage"),
       Page("WeaponsPage/Content/ToolEquipPage/Panel/Templates/ToolItem")},
  };
  return cases;
}

kx::RectTransform* RectOf(const kx::GameObject* o) {
  return o != nullptr ? dynamic_cast<kx::RectTransform*>(o->transform()) : nullptr;
}

kx::Rect ScreenRectOf(const kx::GameObject* o) {
  kx::RectTransform* rt = RectOf(o);
  return rt != nullptr ? rt->screenRect() : kx::Rect{};
}

std::string Show(const kx::Rect& r) {
  return "(" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + ") - (" +
         std::to_string(r.xMax()) + ", " + std::to_string(r.yMax()) + ")";
}

// Within a tenth of a pixel: the rectangles are the same, not near each other.
::testing::AssertionResult SameRect(const kx::Rect& a, const kx::Rect& b) {
  constexpr float kPixel = 0.1f;
  if (std::abs(a.xMin() - b.xMin()) < kPixel && std::abs(a.xMax() - b.xMax()) < kPixel &&
      std::abs(a.yMin() - b.yMin()) < kPixel && std::abs(a.yMax() - b.yMax()) < kPixel)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(a) << " vs " << Show(b);
}

class TutorialOverlay : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    LoadLobby();
    LobbyUI* lobby = LobbyUI::instance.Get();
    ASSERT_NE(lobby, nullptr);
    panel = lobby->objTutoralPanel.Get();
    ASSERT_NE(panel, nullptr);
    routine = panel->GetComponent<TutorialRoutine>();
    ASSERT_NE(routine, nullptr);
    scaler = lobby->GetComponent<kx::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
  }

  /// The screen as the lobby meets it: the scaler's match set by the boot object's rule.
  void UseScreen(const ScreenCase& s) {
    kx::Screen::SetResolution(s.width, s.height);
    scaler->matchWidthOrHeight =
        Core::ScreenRatioFor(static_cast<float>(s.width), static_cast<float>(s.height), {16, 9});
    kx::Canvas::ForceUpdateCanvases();
    for (const GridCase& g : Grids())
      if (auto* layout = Mirror(g.grid)) layout->SetLayout();
  }

  kx::GridLayoutGroup* Mirror(const std::string& grid) const {
    kx::GameObject* o = h->Find("Lobby/TutorialPanel/" + grid);
    return o != nullptr ? o->GetComponent<kx::GridLayoutGroup>() : nullptr;
  }

  kx::GameObject* panel = nullptr;
  TutorialRoutine* routine = nullptr;
  kx::CanvasScaler* scaler = nullptr;
};

TEST_F(TutorialOverlay, EveryControlHighlightCoversItsControlAtEveryScreenProportion) {
  for (const ControlCase& c : Controls()) {
    kx::GameObject* control = h->Find(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    if (c.movedBy != nullptr) {
      // Where the page's tween brings it when the step shows.
      kx::TweenAnimation* tween = nullptr;
      for (kx::TweenAnimation* t : control->GetComponents<kx::TweenAnimation>())
        if (t->id == c.movedBy) tween = t;
      ASSERT_NE(tween, nullptr) << c.control;
      control->transform()->SetLocalPosition(tween->endValueV3);
    }
  }
  // The gacha list where the toggle step leaves it for the draw's highlight.
  ASSERT_NE(routine->uiScrollRects.Get(), nullptr);
  routine->uiScrollRects->SetVerticalNormalizedPosition(0.5f);
  for (const ScreenCase& s : kScreens) {
    UseScreen(s);
    for (const ControlCase& c : Controls()) {
      const kx::GameObject* mark = (routine->*c.field).Get();
      ASSERT_NE(mark, nullptr) << c.control;
      EXPECT_TRUE(SameRect(ScreenRectOf(mark), ScreenRectOf(h->Find(c.control))))
          << s.name << ": " << mark->name() << " over " << c.control;
    }
  }
}

TEST_F(TutorialOverlay, EveryHighlightCallsItsStepOnTheOverlayAndNothingElse) {
  std::vector<std::pair<Field, std::string>> marks;
  for (const ControlCase& c : Controls()) marks.emplace_back(c.field, c.step);
  for (const CardCase& c : Cards()) marks.emplace_back(c.field, c.step);
  for (const auto& [field, step] : marks) {
    const kx::GameObject* mark = (routine->*field).Get();
    ASSERT_NE(mark, nullptr) << step;
    const auto* button = mark->GetComponent<kx::Button>();
    ASSERT_NE(button, nullptr) << mark->name();
    ASSERT_EQ(button->onClickCalls.size(), 1u) << mark->name();
    const kx::PersistentCall& bound = button->onClickCalls.front();
    EXPECT_EQ(bound.target.Get(), panel) << mark->name();
    const std::size_t colon = step.find(':');
    EXPECT_EQ(bound.method, "TutorialRoutine." + step.substr(0, colon)) << mark->name();
    if (colon != std::string::npos)
      EXPECT_EQ(bound.argument, nlohmann::json(step.substr(colon + 1))) << mark->name();
    else
      EXPECT_TRUE(bound.argument.is_null()) << mark->name();
    // Hidden until a step shows it; its ring pulses on the child the hiding step stops.
    EXPECT_FALSE(mark->activeSelf()) << mark->name();
    bool tweened = false;
    for (std::size_t i = 0; i < mark->transform()->childCount(); ++i)
      tweened = tweened ||
                mark->transform()->GetChild(i)->gameObject()->GetComponent<kx::TweenAnimation>();
    EXPECT_TRUE(tweened) << mark->name();
  }
}

TEST_F(TutorialOverlay, MirrorGridsLayTheirCellsWhereTheirPagesLayTheirCards) {
  for (const GridCase& g : Grids()) {
    // Shown, the page sets its cell size by its rule; the mirror comes with the same size.
    kx::GameObject* page = h->Find(g.pageObject);
    ASSERT_NE(page, nullptr) << g.pageObject;
    page->SetActive(true);
  }
  h->Step();
  for (const ScreenCase& s : kScreens) {
    UseScreen(s);
    for (const GridCase& g : Grids()) {
      const kx::GridLayoutGroup* mirror = Mirror(g.grid);
      const kx::GameObject* pageGrid = h->Find(g.pageGrid);
      ASSERT_NE(mirror, nullptr) << g.grid;
      ASSERT_NE(pageGrid, nullptr) << g.pageGrid;
      const auto* cards = pageGrid->GetComponent<kx::GridLayoutGroup>();
      ASSERT_NE(cards, nullptr) << g.pageGrid;
      // The cards and the cells both start at the grid's upper left (the page's grid grows
      // down with its rows): the same left, right and top edges and the same cells, gaps and
      // columns put the same cell on the same card.
      const kx::Rect cells = ScreenRectOf(mirror->gameObject());
      const kx::Rect page = ScreenRectOf(pageGrid);
      EXPECT_TRUE(SameRect({cells.xMin(), cells.yMax(), cells.width, 0.0f},
                           {page.xMin(), page.yMax(), page.width, 0.0f}))
          << s.name << ": " << g.grid;
      EXPECT_EQ(mirror->padding, cards->padding) << g.grid;
      EXPECT_EQ(mirror->constraintCount, cards->constraintCount) << g.grid;
      EXPECT_NEAR(mirror->spacing.x, cards->spacing.x, 1e-3f) << g.grid;
      EXPECT_NEAR(mirror->spacing.y, cards->spacing.y, 1e-3f) << g.grid;
      EXPECT_NEAR(mirror->cellSize.x, cards->cellSize.x, 1e-2f) << g.grid;
      EXPECT_NEAR(mirror->cellSize.y, cards->cellSize.y, 1e-2f) << g.grid;
    }
  }
}

TEST_F(TutorialOverlay, CardHighlightsFillTheirCellOrSitOnTheCardsButton) {
  UseScreen({"16:9", 1920, 1080});
  for (const CardCase& c : Cards()) {
    const kx::GameObject* mark = (routine->*c.field).Get();
    ASSERT_NE(mark, nullptr) << c.grid << " " << c.cell;
    const std::string cellPath =
        std::string("Lobby/TutorialPanel/") + c.grid + "/Cell_" + std::to_string(c.cell);
    const kx::GameObject* cell = h->Find(cellPath);
    ASSERT_NE(cell, nullptr) << cellPath;
    EXPECT_EQ(mark->transform()->parent(), cell->transform()) << mark->name();
    const kx::Rect cellRect = ScreenRectOf(cell);
    if (std::string(c.button).empty()) {
      EXPECT_TRUE(SameRect(ScreenRectOf(mark), cellRect)) << mark->name();
      continue;
    }
    // The card template sized to the cell, as the page's grid sizes its cards: the button's
    // place from the card's corner matches the highlight's from the cell's.
    const GridCase* grid = nullptr;
    for (const GridCase& g : Grids())
      if (std::string(g.grid) == c.grid) grid = &g;
    ASSERT_NE(grid, nullptr);
    kx::GameObject* card = h->Find(grid->cardTemplate);
    ASSERT_NE(card, nullptr) << grid->cardTemplate;
    kx::RectTransform* cardRect = RectOf(card);
    cardRect->sizeDelta = {cellRect.width, cellRect.height};
    const kx::Rect cardOnScreen = cardRect->screenRect();
    const kx::Rect button = ScreenRectOf(h->Find(grid->cardTemplate + "/" + c.button));
    const kx::Rect onCard{button.xMin() - cardOnScreen.xMin(), button.yMin() - cardOnScreen.yMin(),
                          button.width, button.height};
    const kx::Rect over = ScreenRectOf(mark);
    const kx::Rect onCell{over.xMin() - cellRect.xMin(), over.yMin() - cellRect.yMin(), over.width,
                          over.height};
    EXPECT_TRUE(SameRect(onCell, onCard)) << mark->name() << " on " << c.button;
  }
}

}  // namespace
