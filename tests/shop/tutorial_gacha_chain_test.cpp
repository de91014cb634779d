// The lobby tutorial's gacha chain by touch on the shipped lobby, in both modes (the parameter:
// true for server mode): from the shop highlight the main page shows after the tool link, each
// highlight tapped drives the real shop page underneath (the gacha tab, the second gacha toggle
// with its list scrolled to the middle, the free tool draw), the draw's end points back, and the
// back highlight returns to the main lobby, whose check then starts the tools-page chain. The
// draw's highlight must lie on the tool pool's one-draw, wholly in view, so that a player who
// taps there presses that very button.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_routine.h"
#include "services/server_value.h"
#include "shop/shop_page.h"
#include "stage_ui/game_event_listner.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kOverlay = "Lobby/TutorialPanel";
const std::string kShop = "Lobby/Pages/ShopPage/Content";
const std::string kGacha = kShop + "/List2";
const std::string kToolList = kGacha + "/Detail1";
const std::string kToolDraw = kToolList + "/Pools/Tool/Each";
const std::string kResult = "Lobby/Popups/GachaReaction";

kx::Rect ScreenRectOf(const kx::GameObject* o) {
  const auto* rt = o != nullptr ? dynamic_cast<kx::RectTransform*>(o->transform()) : nullptr;
  return rt != nullptr ? rt->screenRect() : kx::Rect{};
}

bool Under(const kx::GameObject* o, const kx::GameObject* root) {
  for (const kx::Transform* t = o->transform(); t != nullptr; t = t->parent())
    if (t == root->transform()) return true;
  return false;
}

class TutorialGachaChain : public lobby_e2e::LobbyRunTest {
 protected:
  static ShopPage* Shop() { return ShopPage::instance.Get(); }
  std::string Page() const { return LobbyUI::instance->CurrentPageName(); }

  /// Taps the overlay's highlight `name`, which must be shown.
  void TapHighlight(const std::string& name) {
    const std::string path = kOverlay + "/" + name;
    ASSERT_TRUE(Shown(path)) << name;
    TapByScript({path}, 5);
  }

  /// The panels of the overlay that are shown, by number.
  std::vector<int> PanelsShown() {
    std::vector<int> out;
    for (int n = 1; n <= 5; ++n)
      if (Shown(kOverlay + "/Panel_" + std::to_string(n))) out.push_back(n);
    return out;
  }

  /// What a touch at the highlight's centre would press with the overlay gone: the first
  /// object under it, outside the overlay, that takes a touch.
  kx::GameObject* PressedBelow(const kx::GameObject* highlight) {
    const kx::GameObject* overlay = harness->Find(kOverlay);
    const kx::Rect r = ScreenRectOf(highlight);
    for (kx::Graphic* g : kx::EventSystem::current()->RaycastAll(r.center()))
      if (!Under(g->gameObject(), overlay)) return g->gameObject();
    return nullptr;
  }
};

TEST_P(TutorialGachaChain, EachHighlightDrivesTheShopUpToTheFreeToolDrawAndBack) {
  StartAtTitle();
  UserData& u = User();
  // Right after the tool link: the main page's check shows the shop highlight again.
  u.firstExample.lobby_Tuto5 = false;
  u.firstExample.lobby_Tuto6 = false;
  u.firstExample.firstToolGacha = false;
  u.cash = 0;  // the draw must be the free one
  EnterLobby();
  TutorialRoutine* routine = TutorialRoutine::Current().Get();
  ASSERT_NE(routine, nullptr);
  ASSERT_TRUE(Shown(kOverlay));
  EXPECT_TRUE(u.firstExample.lobby_Tuto5);

  // The shop, opened by its shortcut on the goods tab.
  TapHighlight("Shop_PageBtn");
  ASSERT_EQ(Page(), "ShopPage");
  ShopPage* shop = Shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->shopTapIndex, 1);
  EXPECT_EQ(PanelsShown(), std::vector<int>{4});

  // The gacha tab, on its first sub-tab.
  EXPECT_EQ(PressedBelow(routine->objShop_GachaTapBtn.Get()), harness->Find(kShop + "/Tabs/Tab2"));
  TapHighlight("Shop_GachaTapBtn");
  EXPECT_EQ(shop->shopTapIndex, 2);
  EXPECT_TRUE(Shown(kGacha + "/Detail0"));
  EXPECT_FALSE(Shown(kToolList));
  EXPECT_FALSE(Shown(kOverlay + "/Shop_GachaTapBtn"));

  // The second toggle: the equipment list, scrolled to its middle.
  EXPECT_EQ(PressedBelow(routine->objShop_ToggleBtn.Get()),
            harness->Find(kGacha + "/SubTabs/Sub1"));
  TapHighlight("Shop_ToggleBtn");
  ASSERT_GE(shop->gachaToggleList.size(), 2u);
  EXPECT_FALSE(shop->gachaToggleList[0]->isOn);
  EXPECT_TRUE(shop->gachaToggleList[1]->isOn);
  EXPECT_EQ(shop->gacha_TapIndex, 1);
  EXPECT_FALSE(Shown(kGacha + "/Detail0"));
  ASSERT_TRUE(Shown(kToolList));
  kx::ScrollRect* list = routine->uiScrollRects.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->gameObject(), harness->Find(kToolList));
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-3f);
  ASSERT_TRUE(ReadDialogue());

  // The draw's highlight lies on the tool pool's one-draw, which shows whole in the list: the
  // button a player would press there is the free tool draw.
  const kx::GameObject* mark = routine->objShop_GachaStarBtn.Get();
  ASSERT_NE(mark, nullptr);
  ASSERT_TRUE(mark->activeInHierarchy());
  kx::GameObject* draw = harness->Find(kToolDraw);
  ASSERT_NE(draw, nullptr);
  const kx::Rect over = ScreenRectOf(mark);
  const kx::Rect button = ScreenRectOf(draw);
  const kx::Rect view = ScreenRectOf(list->gameObject());
  EXPECT_NEAR(over.xMin(), button.xMin(), 0.1f);
  EXPECT_NEAR(over.xMax(), button.xMax(), 0.1f);
  EXPECT_NEAR(over.yMin(), button.yMin(), 0.1f);
  EXPECT_NEAR(over.yMax(), button.yMax(), 0.1f);
  EXPECT_GE(button.yMin(), view.yMin());
  EXPECT_LE(button.yMax(), view.yMax());
  EXPECT_EQ(PressedBelow(mark), draw);
  const auto* bound = draw->GetComponent<kx::Button>();
  ASSERT_NE(bound, nullptr);
  ASSERT_EQ(bound->onClickCalls.size(), 1u);
  EXPECT_EQ(bound->onClickCalls.front().method, "ShopPage.Click_Gacha");
  EXPECT_EQ(bound->onClickCalls.front().argument, nlohmann::json(4));

  // The free draw: the overlay steps aside for the result, which the player closes.
  const std::size_t tools = u.invenToolItems.size();
  TapHighlight("Shop_GachaStarBtn");
  EXPECT_TRUE(shop->gachaCheck);
  EXPECT_FALSE(Shown(kOverlay));
  ASSERT_TRUE(WaitShown(kResult, 60));
  TapByScript({kResult + "/SkipBtn"}, 5);
  ASSERT_TRUE(harness->RunUntil([this] { return Interactable(kResult + "/EndBtn"); }, 900));
  TapByScript({kResult + "/EndBtn"}, 5);
  ASSERT_TRUE(harness->RunUntil([shop] { return !shop->gachaCheck; }, 60));
  harness->Step(3);
  EXPECT_EQ(u.invenToolItems.size(), tools + 1);
  EXPECT_EQ(u.cash, 0);
  EXPECT_TRUE(u.firstExample.firstToolGacha);
  if (GetParam()) {
    const kx::svc::Reply row =
        Core::BM()->services()->Server().Tables().Get("UserState_table", kx::svc::Where(), 1, "");
    ASSERT_TRUE(row.IsSuccess());
    ASSERT_FALSE(row.Body()["rows"].empty());
    EXPECT_EQ(ServerValue::Flag(row.Body()["rows"][0], "firstToolGacha"), true);
  }

  // The draw's end: the shop covered, its back button pointed at (once its dialogue is read).
  ASSERT_TRUE(ReadDialogue());
  ASSERT_TRUE(Shown(kOverlay));
  EXPECT_EQ(PanelsShown(), std::vector<int>{4});
  EXPECT_EQ(PressedBelow(routine->objShop_BackBtn.Get()),
            harness->Find("Lobby/Pages/ShopPage/Back"));
  const std::vector<std::string>& played = GameEventListner::instance->playedDialogues;
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(played.end() - 2, played.end()),
            (std::vector<std::string>{"Shop_Tuto3", "Shop_Tuto4"}));

  // Back to the main lobby, whose check finds the draw made and starts the tools-page chain.
  TapHighlight("Shop_BackBtn");
  ASSERT_TRUE(MainPageSettled());
  harness->Step(5);
  EXPECT_EQ(Page(), "MainLobby");
  EXPECT_FALSE(Shown(kOverlay + "/Shop_BackBtn"));
  EXPECT_TRUE(u.firstExample.lobby_Tuto6);
  EXPECT_TRUE(Shown(kOverlay + "/Tool_PageBtn"));
  EXPECT_EQ(PanelsShown(), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(BothModes, TutorialGachaChain, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
