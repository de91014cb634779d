// The shop page on the shipped lobby scene: the sub-tab a shortcut asks for, the tabs kept from
// the last visit, the offers still for sale, the stone ad countdown on its fixed steps, the gacha
// price labels and the product tile's fill of the buy pop-up; nothing answers while busy.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "shop/shop_item.h"
#include "state/in_app_manager.h"
#include "state/screen_links.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::kPage;
using shop_test::kPop;

class ShopPageTest : public shop_test::ShopSceneTest {
 protected:
  /// The sub-tab and tab indices and which panels show, as one line.
  std::string Tabs() {
    std::string out = "tab " + std::to_string(Page()->shopTapIndex) + " stuff " +
                      std::to_string(Page()->stuff_TapIndex) + " gacha " +
                      std::to_string(Page()->gacha_TapIndex) + " shown";
    for (int i = 0; i < 4; ++i)
      if (Shown(kPage + "/List" + std::to_string(i))) out += " List" + std::to_string(i);
    for (int j = 0; j < 4; ++j)
      if (Shown(kPage + "/List1/Detail" + std::to_string(j))) out += " Detail" + std::to_string(j);
    return out;
  }
  void Reopen(int linkNum) {
    Page()->linkNum = linkNum;
    Page()->OpenPage();
  }
  kx::Toggle* StuffToggle(int j) { return Page()->stuffToggleList[j].Get(); }
};

TEST_F(ShopPageTest, ShortcutsPickTheGoodsSubTabAndAPlainOpeningKeepsTheLastTabs) {
  OpenShop();
  EXPECT_EQ(Tabs(), "tab 1 stuff 0 gacha 0 shown List1 Detail0");
  Page()->SetListButtonValue(2);
  EXPECT_EQ(Tabs(), "tab 2 stuff 0 gacha 0 shown List2");

  struct Case {
    int linkNum;
    const char* tabs;
  };
  const std::vector<Case> cases{
      {0, "tab 2 stuff 0 gacha 0 shown List2"},          // the tab last left
      {2, "tab 1 stuff 1 gacha 0 shown List1 Detail1"},  // 2 is the same sub-tab as 1
      {1, "tab 1 stuff 1 gacha 0 shown List1 Detail1"},
      {3, "tab 1 stuff 3 gacha 0 shown List1 Detail3"},
      {7, "tab 1 stuff 3 gacha 0 shown List1 Detail3"},  // not a shortcut: as last left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkNum);
    Reopen(c.linkNum);
    EXPECT_EQ(Tabs(), c.tabs);
  }

  // linkNum is never cleared: after the player moved on, a plain opening goes back to it.
  Reopen(3);
  StuffToggle(0)->SetIsOn(true);
  EXPECT_EQ(Page()->stuff_TapIndex, 0);
  Page()->SetListButtonValue(0);
  Page()->OpenPage();
  EXPECT_EQ(Tabs(), "tab 1 stuff 3 gacha 0 shown List1 Detail3");
  EXPECT_TRUE(StuffToggle(3)->isOn);
  EXPECT_FALSE(StuffToggle(0)->isOn);
}

TEST_F(ShopPageTest, TheShortcutReachesThePageBeforeItsFirstOpening) {
  LoadLobby();
  ASSERT_EQ(Page(), nullptr);  // it wakes at its first opening
  LobbyUI::instance->ShopQuickPage(1);
  h->Step(2);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(LobbyUI::instance->CurrentPageName(), "ShopPage");
  EXPECT_EQ(Tabs(), "tab 1 stuff 1 gacha 0 shown List1 Detail1");
}

TEST_F(ShopPageTest, NothingSwitchesWhileBusyNorOnTheCurrentTab) {
  OpenShop();
  Page()->isProceeding = true;
  Page()->SetListButtonValue(2);
  StuffToggle(2)->SetIsOn(true);  // the toggle moves, the page does not follow
  EXPECT_EQ(Tabs(), "tab 1 stuff 0 gacha 0 shown List1 Detail0");
  // A tile press is ignored too: the pop-up stays closed.
  h->Find(kPage + "/List1/Detail1/starcandy_42")->GetComponent<ShopItem>()->PurchaseOpenPop();
  EXPECT_FALSE(Shown(kPop));

  Page()->isProceeding = false;
  Page()->SetGachaToggleValue();
  Page()->SetStuffToggleValue();
  EXPECT_EQ(Tabs(), "tab 1 stuff 2 gacha 0 shown List1 Detail2");
  // The current tab's button does not hide and show its panels again.
  h->Find(kPage + "/List1/Detail0")->SetActive(true);
  Page()->SetListButtonValue(1);
  EXPECT_TRUE(Shown(kPage + "/List1/Detail0"));
}

TEST_F(ShopPageTest, OffersShowOnlyWhileTheyCanBeBoughtAndThePageNeverHidesOne) {
  auto* iap = kx::GameObject::Create("InAppManager")->AddComponent<InAppManager>();
  kx::Object::DontDestroyOnLoad(iap->gameObject());  // the lobby is loaded after it
  services.core->managerDic[std::type_index(typeid(InAppManager))] = iap;
  OpenShop();
  const auto shown = [this] {
    std::string out;
    for (const char* name : {"qv_starter_pack", "qv_low_pack", "qv_middle_pack", "qv_high_pack",
                             "qv_need_pack", "qv_hurry_pack", "qv_warhorn_subscribe"}) {
      const kx::GameObject* tile = h->Find(kPage + "/List1/Detail0/" + name);
      if (tile != nullptr && tile->activeSelf()) out += std::string(out.empty() ? "" : " ") + name;
    }
    return out;
  };
  // A new player: the middle and high packs wait for their stages.
  EXPECT_EQ(shown(), "qv_starter_pack qv_low_pack qv_need_pack qv_hurry_pack qv_warhorn_subscribe");

  FirstExample& first = state->user.firstExample;
  first.chapter3_Clear[4] = true;
  Page()->OpenPage();
  EXPECT_EQ(shown(),
            "qv_starter_pack qv_low_pack qv_middle_pack qv_need_pack qv_hurry_pack "
            "qv_warhorn_subscribe");
  // Bought or subscribed: the page leaves the tile as it is (the purchase manager hides it).
  iap->isHighView = false;
  first.chapter5_Clear[9] = true;
  iap->warhornSubscribe = true;
  state->user.needPackBuy = true;
  Page()->OpenPage();
  EXPECT_EQ(shown(),
            "qv_starter_pack qv_low_pack qv_middle_pack qv_need_pack qv_hurry_pack "
            "qv_warhorn_subscribe");
  ASSERT_TRUE(ScreenLinks::Current().ShopHideOffer("objWarhorn"));
  ASSERT_TRUE(ScreenLinks::Current().ShopHideOffer("objNeedPack"));
  Page()->OpenPage();
  EXPECT_EQ(shown(), "qv_starter_pack qv_low_pack qv_middle_pack qv_hurry_pack");
  services.core->managerDic.erase(std::type_index(typeid(InAppManager)));
}

TEST_F(ShopPageTest, TheStoneAdCountdownShowsMinutesAndSecondsAndUnlocksAtTheHour) {
  OpenShop();
  RecordRows();
  Page()->SetListButtonValue(0);
  const std::string label = kPage + "/List0/StoneAdsTimer";
  state->user.stoneAdsView = true;
  const kx::DateTime now = StateManager::DeviceTimePlus9();
  struct Case {
    double age;  // seconds since the stamp; negative: a stamp in the future
    const char* text;
    bool locked;
  };
  const std::vector<Case> cases{
      {0.0, "00:00", true},  // 3600 s left: whole hours are not shown
      {1.0, "59:59", true},     {3599.5, "00:00", true},
      {-600.0, "10:00", true},  // 4200 s left (clock set back): minutes and seconds only
      {-4000.0, "06:40", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    Page()->stoneAdsFilltime = now - kx::TimeSpan::FromSeconds(c.age);
    h->Step(2);
    EXPECT_EQ(TextAt(label), c.text);
    EXPECT_EQ(state->user.stoneAdsView, c.locked);
  }
  EXPECT_TRUE(rows.empty());
  Page()->stoneAdsFilltime = now - kx::TimeSpan::FromSeconds(3600.0);
  h->Step(2);
  EXPECT_EQ(TextAt(label), "광고보기");
  EXPECT_FALSE(state->user.stoneAdsView);
  ASSERT_EQ(rows.size(), 1u);  // once: the label stays until the ad is watched again
  EXPECT_EQ(rows[0].rfind("asset ", 0), 0u);
  h->Step(5);
  EXPECT_EQ(rows.size(), 1u);
}

TEST_F(ShopPageTest, TheOpeningReadsTheStampAndTheCanAdState) {
  state->timeRecord.stoneAdsTime = kx::DateTime(2026, 12, 28, 11, 0, 0, 0, kx::DateTimeKind::Utc);
  state->user.canAdsview = true;
  state->user.mileage = 12345;
  OpenShop();
  EXPECT_EQ(Page()->stoneAdsFilltime, state->timeRecord.stoneAdsTime);
  EXPECT_EQ(TextAt(kPage + "/List0/CanAdsTimer"), "시청완료");
  EXPECT_EQ(TextAt(kPage + "/Mileage/Value"), "12345");
  state->user.canAdsview = false;
  Page()->OpenPage();
  EXPECT_EQ(TextAt(kPage + "/List0/CanAdsTimer"), "광고보기");
  // The restore button is never shown.
  EXPECT_FALSE(Shown(kPage + "/RestoreBtn"));
}

TEST_F(ShopPageTest, GachaLabelsFollowTheTicketStackOfTheirPool) {
  OpenShop();
  const std::string box = kPage + "/List2/Detail0/Pools/General";
  auto* coupon = h->Find(box)->GetComponent<CouponCheck>();
  ASSERT_NE(coupon, nullptr);
  EXPECT_EQ(Page()->couponChecks.size(), 10u);  // every pool's box, inactive ones included
  const std::string star = Core::RSS()->GetUIImage("RewardItem\\IT_StarCandy_001")->path;
  const std::string ticket = Core::RSS()->GetUIImage("RewardItem\\IT_GeneralGacha_001")->path;
  struct Case {
    int tickets;  // -1: no stack at all
    const char* each;
    const char* group;
    bool eachTicket, groupTicket;
  };
  const std::vector<Case> cases{
      {-1, "100", "1,000", false, false}, {0, "100", "1,000", false, false},
      {1, "1", "1,000", true, false},     {9, "1", "1,000", true, false},
      {10, "1", "10", true, true},        {25, "1", "10", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickets);
    state->user.invenItems.clear();
    if (c.tickets >= 0) {
      InvenItem stack;
      stack.id = 77;
      stack.itemcode = "IT_GeneralGacha_001";
      stack.value = c.tickets;
      state->user.invenItems.push_back(stack);
    }
    coupon->SetGachCouponFrame();
    EXPECT_EQ(TextAt(box + "/Each/Price"), c.each);
    EXPECT_EQ(TextAt(box + "/Group/Price"), c.group);
    EXPECT_EQ(coupon->eachImage->sprite, c.eachTicket ? ticket : star);
    EXPECT_EQ(coupon->groupImage->sprite, c.groupTicket ? ticket : star);
  }
  // A nut pool's labels never change.
  auto* nut = h->Find(kPage + "/List2/Detail2/Pools/KMD_Nut")->GetComponent<CouponCheck>();
  nut->eachText->text = "x";
  nut->SetGachCouponFrame();
  EXPECT_EQ(nut->eachText->text, "x");
}

TEST_F(ShopPageTest, ATileFillsTheBuyPopUpAndKeepsItsImageForOtherPictureNames) {
  OpenShop();
  const std::string tile = kPage + "/List1/Detail2/Nut_2";
  auto* item = h->Find(tile)->GetComponent<ShopItem>();
  item->PurchaseOpenPop();
  EXPECT_TRUE(Shown(kPop));
  const ShopItemData* row = Core::RSS()->GetShopItem("Nut_2");
  EXPECT_EQ(TextAt(kPop + "/Panel/Content/Name"), row->itemNames[0]);
  EXPECT_EQ(TextAt(kPop + "/Panel/Content/Detail"), row->itemDetails[0]);
  EXPECT_EQ(item->itemImage->sprite, Core::RSS()->GetUIImage("RewardItem\\IT_Nut_001")->path);
  const BuyPop* pop = Page()->buyPop.Get();
  EXPECT_EQ(pop->eShopItemType, EShopItemType::Nut);
  EXPECT_EQ(pop->itemValue, 55000);
  EXPECT_EQ(pop->useCandy, 500);

  // A row whose picture name starts with neither "IT" nor "UI" leaves the image as it was.
  Page()->PurchaseClosePop();
  for (ShopItemData& r : Core::RSS()->shopItemInfo.shopItemLists)
    if (r.key == "Nut_2") r.itemImage = "Nut_Sack";
  item->itemImage->sprite = "before";
  item->PurchaseOpenPop();
  EXPECT_EQ(item->itemImage->sprite, "before");
  EXPECT_TRUE(Shown(kPop));
}

TEST_F(ShopPageTest, EveryTileHasItsTextRowAndEveryPoolItsLabels) {
  OpenShop();
  const std::vector<ShopItem*> tiles =
      Page()->gameObject()->GetComponentsInChildren<ShopItem>(/*includeInactive=*/true);
  EXPECT_EQ(tiles.size(), 30u);
  for (const ShopItem* tile : tiles) {
    SCOPED_TRACE(tile->key);
    EXPECT_NE(Core::RSS()->GetShopItem(tile->key), nullptr);
    EXPECT_TRUE(tile->objBuyPop);
    // Store goods carry a product of their group; the two ad offers are told apart by the code.
    if (tile->eShopItemType == EShopItemType::StarCandy) {
      EXPECT_TRUE(tile->productCode.starts_with("starcandy_"));
    }
  }
  std::vector<EGachaType> pools;
  for (const kx::Ref<CouponCheck>& check : Page()->couponChecks) pools.push_back(check->eGachaType);
  EXPECT_EQ(pools.size(), 10u);
  for (int t = 0; t < 10; ++t)
    EXPECT_NE(std::find(pools.begin(), pools.end(), static_cast<EGachaType>(t)), pools.end()) << t;
}

TEST_F(ShopPageTest, EveryDrawButtonCanBeScrolledWhollyIntoItsGachaList) {
  OpenShop();
  const auto screenRect = [](const kx::GameObject* o) {
    return dynamic_cast<kx::RectTransform*>(o->transform())->screenRect();
  };
  int boxes = 0;
  for (int j = 0; j < 3; ++j) {
    const std::string detail = kPage + "/List2/Detail" + std::to_string(j);
    SCOPED_TRACE(detail);
    const auto* list = h->Find(detail)->GetComponent<kx::ScrollRect>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->content.Get(), nullptr);
    const kx::Rect view = screenRect(list->gameObject());
    const kx::Rect content = screenRect(list->content->gameObject());
    for (const CouponCheck* box :
         list->content->gameObject()->GetComponentsInChildren<CouponCheck>(true)) {
      ++boxes;
      for (const char* name : {"Each", "Group"}) {
        SCOPED_TRACE(box->gameObject()->name() + "/" + name);
        const kx::Rect button =
            screenRect(h->Find(detail + "/Pools/" + box->gameObject()->name() + "/" + name));
        // Inside the scrolled list and no taller than the view: some position shows it whole.
        EXPECT_GE(button.xMin(), view.xMin());
        EXPECT_LE(button.xMax(), view.xMax());
        EXPECT_GE(button.yMin(), content.yMin());
        EXPECT_LE(button.yMax(), content.yMax());
        EXPECT_LE(button.height, view.height);
      }
    }
  }
  EXPECT_EQ(boxes, 10);  // every pool's box is in one of the lists
}

}  // namespace
