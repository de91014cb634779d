// The buy pop-up on the shipped lobby scene, each purchase started from its own tile: star-candy
// goods, cans, mileage goods with their daily limit, the two ad offers with and without a video,
// the fifteen store products delivered once each, and a tile whose id is no product.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "foundation/boot/core.h"
#include "shop/shop_item.h"
#include "state/google_ads_manager.h"
#include "state/in_app_manager.h"
#include "tests/shop/shop_fixture.h"
#include "tests/support/stage_services.h"

namespace {

using shop_test::kPage;
using shop_test::kPop;

class BuyPopTest : public shop_test::ShopSceneTest {
 protected:
  /// Presses the tile at `tile` (below the page's content) and the pop-up's buy button.
  void Buy(const std::string& tile) {
    kx::GameObject* obj = h->Find(kPage + "/" + tile);
    ASSERT_NE(obj, nullptr) << tile;
    obj->GetComponent<ShopItem>()->PurchaseOpenPop();
    ASSERT_TRUE(Shown(kPop));
    Page()->buyPop->BuyBtnClick();
  }
  /// What a purchase can change, as one line.
  std::string Wallet() const {
    const UserData& u = state->user;
    return "cash " + std::to_string(u.cash) + " gold " + std::to_string(u.gold) + " stones " +
           std::to_string(u.brandValue_KMD) + "/" + std::to_string(u.brandValue_IMT) + "/" +
           std::to_string(u.brandValue_288) + "/" + std::to_string(u.brandValue_SVH) + " can " +
           std::to_string(u.can) + (u.canFull ? " full" : "") + " mileage " +
           std::to_string(u.mileage) + " token " + std::to_string(u.challengerToken) + " left " +
           std::to_string(u.purchaseTokenCount) + " starQuest " +
           std::to_string(u.mainQuest.nowSpendStarCount);
  }
};

TEST_F(BuyPopTest, GoodsForStarCandyAndMileage) {
  struct Case {
    const char* name;
    const char* tile;
    int cash, mileage, can, tokensLeft;
    const char* after;
    const char* warning;  // "" none
    bool popOpen;
    bool assetPushed;
  };
  // Every case starts with 0 nuts and stones, max cans 29, 2 tokens.
  const std::vector<Case> cases{
      {"nuts, exactly the price", "List1/Detail2/Nut_2", 500, 0, 5, 3,
       "cash 0 gold 55000 stones 0/0/0/0 can 5 mileage 0 token 2 left 3 starQuest 500", "", false,
       true},
      {"nuts, one short", "List1/Detail2/Nut_2", 499, 0, 5, 3,
       "cash 499 gold 0 stones 0/0/0/0 can 5 mileage 0 token 2 left 3 starQuest 0",
       "WarningDesc_StarCandy", false, false},
      {"red stones", "List1/Detail2/Stone_IMT", 1000, 0, 5, 3,
       "cash 700 gold 0 stones 0/300/0/0 can 5 mileage 0 token 2 left 3 starQuest 300", "", false,
       true},
      {"purple stones", "List1/Detail2/Stone_SVH", 300, 0, 5, 3,
       "cash 0 gold 0 stones 0/0/0/300 can 5 mileage 0 token 2 left 3 starQuest 300", "", false,
       true},
      {"cans landing on the maximum", "List1/Detail3/Can", 50, 0, 19, 3,
       "cash 0 gold 0 stones 0/0/0/0 can 29 full mileage 0 token 2 left 3 starQuest 50", "", false,
       true},
      {"cans past the maximum keep the extra", "List1/Detail3/Can", 60, 0, 25, 3,
       "cash 10 gold 0 stones 0/0/0/0 can 35 full mileage 0 token 2 left 3 starQuest 50", "", false,
       true},
      {"cans below the maximum", "List1/Detail3/Can", 50, 0, 5, 3,
       "cash 0 gold 0 stones 0/0/0/0 can 15 mileage 0 token 2 left 3 starQuest 50", "", false,
       true},
      {"cans, short", "List1/Detail3/Can", 49, 0, 5, 3,
       "cash 49 gold 0 stones 0/0/0/0 can 5 mileage 0 token 2 left 3 starQuest 0",
       "WarningDesc_StarCandy", false, false},
      {"challenge token", "List3/Challenge", 0, 150, 5, 3,
       "cash 0 gold 0 stones 0/0/0/0 can 5 mileage 50 token 3 left 2 starQuest 0", "", false, true},
      {"challenge token, none left today, mileage short too", "List3/Challenge", 0, 10, 5, 0,
       "cash 0 gold 0 stones 0/0/0/0 can 5 mileage 10 token 2 left 0 starQuest 0",
       "WarningDesc_Limit", false, true},
      {"challenge token, mileage short", "List3/Challenge", 0, 99, 5, 1,
       "cash 0 gold 0 stones 0/0/0/0 can 5 mileage 99 token 2 left 1 starQuest 0",
       "WarningDesc_Mileage", false, true},
      {"green stones for mileage", "List3/Mileage_Green", 0, 50, 5, 3,
       "cash 0 gold 0 stones 100/0/0/0 can 5 mileage 0 token 2 left 3 starQuest 0", "", false,
       true},
      {"yellow stones for mileage, short", "List3/Mileage_Yellow", 0, 49, 5, 3,
       "cash 0 gold 0 stones 0/0/0/0 can 5 mileage 49 token 2 left 3 starQuest 0",
       "WarningDesc_Mileage", false, true},
  };
  OpenShop();
  RecordRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = state->user;
    u.cash = c.cash;
    u.mileage = c.mileage;
    u.gold = 0;
    u.brandValue_KMD = u.brandValue_IMT = u.brandValue_288 = u.brandValue_SVH = 0;
    u.can = c.can;
    u.maxCan = 29;
    u.canFull = false;
    u.challengerToken = 2;
    u.purchaseTokenCount = c.tokensLeft;
    u.mainQuest.nowSpendStarCount = 0;
    rows.clear();
    CloseWarning();
    Buy(c.tile);
    EXPECT_EQ(Wallet(), c.after);
    EXPECT_EQ(Warning(), c.warning);
    EXPECT_EQ(Shown(kPop), c.popOpen);
    EXPECT_EQ(!rows.empty(), c.assetPushed);
    EXPECT_FALSE(Page()->isProceeding);
    // A mileage purchase refreshes the page's balance.
    if (std::string(c.tile).starts_with("List3/") && !*c.warning) {
      EXPECT_EQ(TextAt(kPage + "/Mileage/Value"), std::to_string(u.mileage));
    }
  }
}

TEST_F(BuyPopTest, OnlyTheChallengeTokenShowsTheDailyLimitWithThePurchasesLeft) {
  OpenShop();
  const std::string limit = kPop + "/Panel/Content/LimitText";
  const std::string count = kPop + "/Panel/Content/CountText";
  state->user.purchaseTokenCount = 3;
  h->Find(kPage + "/List3/Challenge")->GetComponent<ShopItem>()->PurchaseOpenPop();
  EXPECT_TRUE(Shown(limit));
  EXPECT_EQ(Page()->buyPop->uiLimitText->key, "Shop_Limit_Info2");
  EXPECT_EQ(TextAt(count), "( 3 / 3 )");
  state->user.purchaseTokenCount = 2;
  h->Find(kPage + "/List3/Challenge")->GetComponent<ShopItem>()->PurchaseOpenPop();
  EXPECT_EQ(TextAt(count), "( 2 / 3 )");
  for (const char* other : {"List3/Mileage_Red", "List1/Detail2/Nut_1", "List1/Detail3/Can"}) {
    SCOPED_TRACE(other);
    h->Find(kPage + "/" + other)->GetComponent<ShopItem>()->PurchaseOpenPop();
    EXPECT_FALSE(Shown(limit));
    EXPECT_FALSE(Shown(count));
  }
}

TEST_F(BuyPopTest, TilesThatBuyNothing) {
  OpenShop();
  RecordRows();
  state->user.cash = 5000;
  const std::string before = Wallet();
  // A tool tile and a tile of no kind close the pop-up; a star-candy or pack tile whose id is no
  // product logs, closes and leaves the shop usable.
  h->ExpectError("BuyPop: no store product");
  for (const auto& [kind, code] : std::vector<std::pair<EShopItemType, std::string>>{
           {EShopItemType::Tool, "x"},
           {EShopItemType::None, ""},
           {EShopItemType::StarCandy, "starcandy_1"},
           {EShopItemType::Pack, "starcandy_42"},
           {EShopItemType::StarCandy, "qv_low_pack"}}) {
    SCOPED_TRACE(code);
    h->Find(kPop)->SetActive(true);
    Page()->buyPop->SetProduct(code, kind, 1, 0);
    Page()->buyPop->BuyBtnClick();
    EXPECT_FALSE(Shown(kPop));
    EXPECT_FALSE(Page()->isProceeding);
    EXPECT_EQ(Wallet(), before);
  }
  // The page still answers.
  Page()->SetListButtonValue(3);
  EXPECT_EQ(Page()->shopTapIndex, 3);
}

TEST_F(BuyPopTest, TheAdOffersWithAndWithoutAVideo) {
  kx::RoutineHandle init;
  GoogleAdsManager* ads = kx::test::MakeAdService(state, &init);
  kx::Object::DontDestroyOnLoad(ads->gameObject());  // the lobby is loaded after it
  services.core->managerDic[std::type_index(typeid(GoogleAdsManager))] = ads;
  ASSERT_TRUE(h->RunUntil([&] { return !init.running(); }, 30));
  OpenShop();
  UserData& u = state->user;
  u.maxCan = 29;
  u.can = 29;  // full: the can timer leaves the count alone
  u.canFull = true;

  // With the video loaded at start: the cans.
  ASSERT_TRUE(h->RunUntil([&] { return ads->IsRewardBasedLoad(); }, 30));
  Buy("List0/Ads_Can");
  // The next video, asked for when this one closes, fails to load.
  ads->firstNetwork()->Script().fill = false;
  ASSERT_TRUE(h->RunUntil([&] { return u.canAdsview; }, 400));
  h->Step(240);  // the advert runs to its end
  EXPECT_EQ(u.can, 29 + 15);

  // No video to show: the ads warning, nothing paid, the routine ends at once.
  h->Step(10);
  state->AdsVideoIsComplete = false;  // the failed load's own completion, nobody waiting
  ASSERT_FALSE(ads->IsRewardBasedLoad());
  Buy("List0/Ads_Stone");
  h->Step(3);
  EXPECT_EQ(Warning(), "WarningDesc_Ads");
  EXPECT_EQ(u.brandValue_SVH, 0);
  EXPECT_FALSE(u.stoneAdsView);
  EXPECT_FALSE(state->AdsVideoIsComplete);
  CloseWarning();

  // A video again: the stones, and the countdown's stamp.
  ads->firstNetwork()->Script().fill = true;
  ads->AdsRequestCheck();
  ASSERT_TRUE(h->RunUntil([&] { return ads->IsRewardBasedLoad(); }, 30));
  Buy("List0/Ads_Stone");
  ASSERT_TRUE(h->RunUntil([&] { return u.stoneAdsView; }, 400));
  h->Step(240);
  EXPECT_EQ(u.brandValue_SVH, 50);
  EXPECT_EQ(Page()->stoneAdsFilltime, state->timeRecord.stoneAdsTime);

  for (const char* offer : {"List0/Ads_Can", "List0/Ads_Stone"}) {
    SCOPED_TRACE(offer);
    Buy(offer);
    h->Step(3);
    EXPECT_TRUE(Shown(kPop));  // used or locked: nothing happens, the pop-up stays
    EXPECT_EQ(u.can, 29 + 15);
    EXPECT_EQ(u.brandValue_SVH, 50);
    Page()->PurchaseClosePop();
  }
  services.core->managerDic.erase(std::type_index(typeid(GoogleAdsManager)));
}

TEST_F(BuyPopTest, EachStoreProductIsDeliveredOnceAndTheShopIsFreeAgain) {
  auto* iap = kx::GameObject::Create("InAppManager")->AddComponent<InAppManager>();
  kx::Object::DontDestroyOnLoad(iap->gameObject());  // the lobby is loaded after it
  iap->UseState(state);
  services.core->managerDic[std::type_index(typeid(InAppManager))] = iap;
  const kx::RoutineHandle init = iap->StartRoutine(iap->ManagerInitProcessing());
  ASSERT_TRUE(h->RunUntil([&] { return !init.running() && iap->IsInAppReady; }, 30));
  OpenShop();
  const std::vector<std::string> tiles{
      "List1/Detail1/starcandy_42",        "List1/Detail1/starcandy_185",
      "List1/Detail1/starcandy_290",       "List1/Detail1/starcandy_690",
      "List1/Detail1/starcandy_1290",      "List1/Detail1/starcandy_2760",
      "List1/Detail1/starcandy_3810",      "List1/Detail1/starcandy_5120",
      "List1/Detail0/qv_starter_pack",     "List1/Detail0/qv_low_pack",
      "List1/Detail0/qv_middle_pack",      "List1/Detail0/qv_high_pack",
      "List1/Detail0/qv_hurry_pack",       "List1/Detail0/qv_need_pack",
      "List1/Detail0/qv_warhorn_subscribe"};
  std::size_t granted = iap->ledger()->size();
  for (const std::string& tile : tiles) {
    SCOPED_TRACE(tile);
    const std::int64_t cash = state->user.cash;
    Buy(tile);
    EXPECT_FALSE(Page()->isProceeding);  // cleared when the hand-over returns
    EXPECT_FALSE(Shown(kPop));
    ASSERT_TRUE(h->RunUntil([&] { return iap->ledger()->size() == granted + 1; }, 30));
    h->Step(5);
    EXPECT_EQ(iap->ledger()->size(), granted + 1);  // once
    granted = iap->ledger()->size();
    if (tile.find("starcandy_") != std::string::npos) {
      EXPECT_GT(state->user.cash, cash);
    }
  }
  EXPECT_EQ(TextAt(kPage + "/Mileage/Value"), std::to_string(state->user.mileage));
  services.core->managerDic.erase(std::type_index(typeid(InAppManager)));
}

}  // namespace
