// The shop as a player goes through it, by taps from an input script, in both modes: star candy
// bought from the store stand-in (the mileage text follows), nuts and cans bought with star
// candy, a challenge token with mileage, both ad offers watched, then the free tool draw (the
// equipment list dragged to bring the tool pool in; at its end the tutorial points back to the
// main lobby, and the player follows it and comes back), a general eleven-draw on tickets and a
// nut draw, each result closed, and the rates opened. In server mode the drawn codes come from
// the stand-in's tables. kx::Clock is pinned.

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "shop/shop_page.h"
#include "state/e_table_name.h"
#include "state/google_ads_manager.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kPage = "Lobby/Pages/ShopPage/Content";
const std::string kBuy = "Lobby/Popups/BuyPop/Panel/Content/BuyBtn";
const std::string kResult = "Lobby/Popups/GachaReaction";
const std::string kTutorial = "Lobby/TutorialPanel";

class ShopE2E : public lobby_e2e::LobbyRunTest {
 protected:
  static ShopPage* Page() { return ShopPage::instance.Get(); }
  /// Drags from the object at `from` to where the object at `to` is, by script.
  void DragByScript(const std::string& from, const std::string& to) {
    const std::int64_t at = kx::Time::frameCount() + 2;
    ASSERT_TRUE(touch->RunScript("[ { \"frame\": " + std::to_string(at) +
                                 ", \"drag\": { \"from\": \"" + from + "\", \"to\": \"" + to +
                                 "\", \"frames\": 10 } } ]"));
    harness->Step(16);
  }
  /// Taps a draw button and goes through its result as a player does: either skips the
  /// animation, or speeds it up and turns every card by touch; then closes the result.
  void DrawByTouch(const std::string& button, bool skip, int cards) {
    TapByScript({button}, 5);
    ASSERT_TRUE(Shown(kResult));
    if (skip) {
      TapByScript({kResult + "/SkipBtn"}, 5);
    } else {
      TapByScript({kResult + "/Action", kResult + "/Action"}, 3);  // speed up
      const std::string frame = kResult + (cards == 1 ? "/Cards_1" : "/Cards_11");
      ASSERT_TRUE(WaitShown(frame, 600));
      harness->Step(60);  // the flash fades
      std::vector<std::string> taps;
      for (int i = 0; i < cards; ++i)
        taps.push_back(cards == 1 ? frame + "/Card" : frame + "/Card_" + std::to_string(i));
      TapByScript(taps, 3);
    }
    ASSERT_TRUE(harness->RunUntil([this] { return Interactable(kResult + "/EndBtn"); }, 900));
    TapByScript({kResult + "/EndBtn"}, 5);
    ASSERT_TRUE(harness->RunUntil([] { return !Page()->gachaCheck; }, 60));
    harness->Step(3);
  }
  /// The codes of the tools added since `before`.
  static std::vector<std::string> NewCodes(const UserData& before) {
    std::vector<std::string> out;
    const UserData& u = Core::STATE()->user;
    for (std::size_t i = before.invenToolItems.size(); i < u.invenToolItems.size(); ++i)
      out.push_back(u.invenToolItems[i].itemcode);
    return out;
  }
};

TEST_P(ShopE2E, BuyWatchDrawAndReadTheRatesByTouch) {
  const bool server = GetParam();
  StartAtTitle();
  StateManager* state = Core::STATE();
  UserData& u = state->user;
  u.mileage = 100;
  u.purchaseTokenCount = 3;
  Tap("Canvas/Touch");
  ASSERT_TRUE(LoadedScene("Lobby"));
  ASSERT_TRUE(MainPageSettled());
  harness->Step(10);

  TapByScript({"Lobby/LeftSideBar/ShopTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "ShopPage");
  ASSERT_NE(Page(), nullptr);

  // Star candy from the store: the grant adds star candy and mileage, the page's text follows.
  const std::int64_t cash = u.cash;
  const std::int64_t mileage = u.mileage;
  TapByScript({kPage + "/Tabs/Tab1", kPage + "/List1/SubTabs/Sub1",
               kPage + "/List1/Detail1/starcandy_290", kBuy},
              5);
  ASSERT_TRUE(harness->RunUntil([&] { return u.cash > cash; }, 120));
  harness->Step(3);
  EXPECT_EQ(u.cash, cash + 290);
  EXPECT_GT(u.mileage, mileage);
  EXPECT_EQ(TextAt(kPage + "/Mileage/Value"), std::to_string(u.mileage));
  EXPECT_FALSE(Page()->isProceeding);

  // Nuts and cans for star candy.
  const std::int64_t gold = u.gold;
  TapByScript({kPage + "/List1/SubTabs/Sub2", kPage + "/List1/Detail2/Nut_1", kBuy}, 5);
  EXPECT_EQ(u.gold, gold + 10000);
  const int cans = u.can;
  TapByScript({kPage + "/List1/SubTabs/Sub3", kPage + "/List1/Detail3/Can", kBuy}, 5);
  EXPECT_EQ(u.can, cans + 10);
  EXPECT_EQ(u.cash, cash + 290 - 100 - 50);

  // A challenge token for mileage.
  const int tokens = u.challengerToken;
  TapByScript({kPage + "/Tabs/Tab3", kPage + "/List3/Challenge", kBuy}, 5);
  EXPECT_EQ(u.challengerToken, tokens + 1);
  EXPECT_EQ(u.purchaseTokenCount, 2);
  EXPECT_EQ(TextAt(kPage + "/Mileage/Value"), std::to_string(u.mileage));

  // Both ads: cans, then stones and the countdown.
  TapByScript({kPage + "/Tabs/Tab0", kPage + "/List0/Ads_Can", kBuy}, 5);
  ASSERT_TRUE(harness->RunUntil([&] { return u.canAdsview; }, 600));
  harness->Step(5);
  EXPECT_EQ(u.can, cans + 25);
  const std::int64_t svh = u.brandValue_SVH;
  ASSERT_TRUE(harness->RunUntil([] { return Core::ADS()->IsRewardBasedLoad(); }, 120));
  TapByScript({kPage + "/List0/Ads_Stone", kBuy}, 5);
  ASSERT_TRUE(harness->RunUntil([&] { return u.stoneAdsView; }, 600));
  harness->Step(5);
  EXPECT_EQ(u.brandValue_SVH, svh + 50);
  EXPECT_EQ(TextAt(kPage + "/List0/StoneAdsTimer"), "00:00");  // 3600 s: whole hours not shown
  kx::Clock::SetNow(kx::Clock::UtcNow() + kx::TimeSpan::FromSeconds(1));
  harness->Step(3);
  EXPECT_EQ(TextAt(kPage + "/List0/StoneAdsTimer"), "59:59");

  // The free tool draw, a general eleven-draw on tickets, a nut draw.
  u.firstExample.firstToolGacha = false;
  InvenItem tickets;
  tickets.id = state->NewItemId();
  tickets.itemcode = "IT_GeneralGacha_001";
  tickets.value = 10;
  u.invenItems.push_back(tickets);
  state->PushItem(ETableName::Item_table, tickets, true);
  u.gold = 10000;
  const UserData before = u;
  const std::string gacha = kPage + "/List2";
  const std::string tools = gacha + "/Detail1/Pools";
  TapByScript({kPage + "/Tabs/Tab2", gacha + "/SubTabs/Sub1"}, 5);
  // The tool pool sits in the list's second row: up one row, by the titles of the two rows.
  DragByScript(tools + "/Tool/Title", tools + "/IMT_Star/Title");
  EXPECT_LT(harness->Find(gacha + "/Detail1")
                ->GetComponent<kx::ScrollRect>()
                ->verticalNormalizedPosition(),
            0.5f);
  DrawByTouch(tools + "/Tool/Each", /*skip=*/false, 1);
  EXPECT_TRUE(u.firstExample.firstToolGacha);
  EXPECT_EQ(u.cash, before.cash);
  ASSERT_EQ(u.invenToolItems.size(), before.invenToolItems.size() + 1);

  // The first draw's end: the tutorial covers the shop and, its dialogue read, points at the
  // shop's back button.
  ASSERT_TRUE(ReadDialogue());
  ASSERT_TRUE(Shown(kTutorial));
  EXPECT_TRUE(Shown(kTutorial + "/Panel_4"));
  ASSERT_TRUE(Shown(kTutorial + "/Shop_BackBtn"));
  TapByScript({kTutorial + "/Shop_BackBtn"}, 10);
  EXPECT_EQ(LobbyUI::instance->CurrentPageName(), "MainLobby");
  ASSERT_TRUE(MainPageSettled());
  EXPECT_FALSE(Shown(kTutorial));
  TapByScript({"Lobby/LeftSideBar/ShopTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "ShopPage");

  // Back on the gacha tab as it was left; the general pool's sub-tab.
  TapByScript({gacha + "/SubTabs/Sub0"}, 5);
  DrawByTouch(gacha + "/Detail0/Pools/General/Group", /*skip=*/true, 11);
  for (const InvenItem& i : u.invenItems) EXPECT_NE(i.itemcode, "IT_GeneralGacha_001");
  EXPECT_EQ(TextAt(gacha + "/Detail0/Pools/General/Group/Price"), "1,000");
  TapByScript({gacha + "/SubTabs/Sub2"}, 5);
  DrawByTouch(gacha + "/Detail2/Pools/KMD_Nut/Each", /*skip=*/false, 1);
  EXPECT_EQ(u.gold, 0);
  EXPECT_EQ(u.cash, before.cash);

  // Every drawn tool is one of its pool's codes (in server mode, of the stand-in's table).
  for (const std::string& code : NewCodes(before))
    EXPECT_NE(Core::RSS()->gachaRateInfo.GetGachaRate(EGachaType::Star_Tool, code), nullptr)
        << code;
  if (server) {
    EXPECT_EQ(u.mainQuest.nowSummonsCount, before.mainQuest.nowSummonsCount + 11);
  }
  EXPECT_FALSE(Page()->gachaCheck);
  EXPECT_FALSE(Page()->isProceeding);

  // The rates of the general pool.
  TapByScript({gacha + "/SubTabs/Sub0", gacha + "/Detail0/Pools/General/Rate"}, 5);
  ASSERT_TRUE(Shown("Lobby/Popups/GachaProbabilityPop"));
  EXPECT_TRUE(Shown("Lobby/Popups/GachaProbabilityPop/Panel/Content/List/Rows/Row_0"));
  TapByScript({"Lobby/Popups/GachaProbabilityPop/Panel/Close"}, 5);
  EXPECT_FALSE(Shown("Lobby/Popups/GachaProbabilityPop"));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShopE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
