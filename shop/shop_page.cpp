/*
 * Runs the shop page's tabs, offers and advert timer. Three indexes remember the main tab and the
 * open panel of the stuff and gacha tabs; OpenPage and the tab or toggle handlers update them and
 * then switch the matching objects on. Awake must run first, since it prepares the gacha overlay,
 * collects the coupon labels and connects the toggles. While isProceeding is set, the tab and
 * toggle handlers change nothing. FixedUpdate drives the countdown from the fill time that
 * OpenPage loads.
 */
#include "shop/shop_page.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "shop/buy_pop.h"
#include "shop/gacha_probability_pop.h"
#include "shop/gacha_reaction.h"
#include "shop/shop_item.h"
#include "state/google_ads_manager.h"
#include "state/in_app_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(ShopPage, key, canvasGroup, checkMaker, gachaReaction, gachaProbabilityPop, objWarhorn,
             objStarterPack, objLowPack, objMiddlePack, objHighPack, objNeedPack, objHurryPack,
             objRestoreBtn, objShopList, objStuffDetail, objGachaDetail, objCheckList, objBuyPop,
             buyPop, stuffToggleList, gachaToggleList, uiMileage, uiCanAdsTimer, uiStoneAdsTimer,
             shopTapIndex, stuff_TapIndex, gacha_TapIndex, stoneFillTimeInterval, linkNum);
KX_UI_METHOD_ARG(ShopPage, SetListButtonValue, int);
KX_UI_METHOD(ShopPage, SetStuffToggleValue);
KX_UI_METHOD(ShopPage, SetGachaToggleValue);
KX_UI_METHOD(ShopPage, PurchaseClosePop);
KX_UI_METHOD(ShopPage, RestoreBtnClick);
KX_UI_METHOD_ARG(ShopPage, OpenRatePop, int);
KX_UI_METHOD_ARG(ShopPage, Click_Gacha, int);

kx::Ref<ShopPage> ShopPage::instance;

namespace {

constexpr const char* kAdsWatched = "시청완료";
constexpr const char* kAdsOffer = "광고보기";

void SetShown(const kx::Ref<kx::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

// A false condition leaves the object as it is rather than hiding it. An offer already visible is
// therefore not taken down by OpenPage; ShopHideOffer does that.
void ShowWhen(const kx::Ref<kx::GameObject>& obj, bool on) {
  if (on) SetShown(obj, true);
}

void ShowOnly(std::vector<kx::Ref<kx::GameObject>>& panels, int index) {
  // An index that matches no panel, such as -1, hides them all.
  for (std::size_t i = 0; i < panels.size(); ++i) SetShown(panels[i], static_cast<int>(i) == index);
}

/// The index of the first toggle that is on (switched on again); `index` when none is.
int FirstToggleOn(std::vector<kx::Ref<kx::Toggle>>& toggles, int index) {
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (toggles[i] && toggles[i]->isOn) {
      toggles[i]->SetIsOn(true);
      return static_cast<int>(i);
    }
  }
  return index;
}

}  // namespace

void ShopPage::Awake() {
  // The first page to wake keeps the slot as long as it lives; a later one does not replace it.
  if (!instance) instance = this;
  gachaCheck = false;
  if (gachaReaction) gachaReaction->Init();
  if (gachaProbabilityPop) gachaProbabilityPop->Init();
  couponChecks.clear();
  // The true argument includes inactive children, so labels on tabs that are hidden at this moment
  // are collected too and can be refreshed after a draw.
  for (CouponCheck* check : gameObject()->GetComponentsInChildren<CouponCheck>(true))
    couponChecks.emplace_back(check);
  SetShown(objRestoreBtn, false);
  PageSetUp();
  // The listeners hold this reference instead of a bare pointer and check it on each call, because
  // a toggle may outlive the page.
  kx::Ref<ShopPage> self(this);
  for (const kx::Ref<kx::Toggle>& toggle : stuffToggleList) {
    if (!toggle) continue;
    toggle->onValueChanged.AddListener([self](bool) {
      if (ShopPage* page = self.Get()) page->SetStuffToggleValue();
    });
  }
  for (const kx::Ref<kx::Toggle>& toggle : gachaToggleList) {
    if (!toggle) continue;
    toggle->onValueChanged.AddListener([self](bool) {
      if (ShopPage* page = self.Get()) page->SetGachaToggleValue();
    });
  }
}

void ShopPage::OpenPage() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const UserData& user = state->user;
  if (const InAppManager* iap = Core::IAP()) {
    const FirstExample& first = user.firstExample;
    ShowWhen(objLowPack, iap->isLowView);
    // The size is tested before the index: entry 4 exists only in a list of at least five, and a
    // shorter list counts as not cleared. The high pack does the same with entry 9.
    ShowWhen(objMiddlePack,
             iap->isMiddleView && first.chapter3_Clear.size() > 4 && first.chapter3_Clear[4]);
    ShowWhen(objHighPack,
             iap->isHighView && first.chapter5_Clear.size() > 9 && first.chapter5_Clear[9]);
    ShowWhen(objStarterPack, iap->isStarterView);
    ShowWhen(objWarhorn, !iap->warhornSubscribe);
  }
  ShowWhen(objNeedPack, !user.needPackBuy);
  ShowWhen(objHurryPack, !user.hurryPackBuy);

  // Everything is hidden first so that the one tab chosen below is the only one left showing. The
  // loop stops at the shorter of the two lists.
  for (std::size_t i = 0; i < objCheckList.size() && i < objShopList.size(); ++i) {
    SetShown(objShopList[i], false);
    SetShown(objCheckList[i], false);
  }
  UpdateMileage();

  // A link of 1 to 3 forces the stuff tab: 1 and 2 open its panel 1, and 3 opens panel 3. Any
  // other value keeps the tabs last used.
  if (linkNum >= 1 && linkNum <= 3) {
    shopTapIndex = 1;
    stuff_TapIndex = linkNum == 3 ? 3 : 1;
    gacha_TapIndex = 0;
    // All toggles go off before the target goes on, because SetStuffToggleValue takes the first
    // one it finds on. If toggle 1 stayed on, link 3 would open panel 1.
    for (kx::Ref<kx::Toggle>& toggle : stuffToggleList)
      if (toggle) toggle->SetIsOn(false);
    if (static_cast<std::size_t>(stuff_TapIndex) < stuffToggleList.size() &&
        stuffToggleList[stuff_TapIndex])
      stuffToggleList[stuff_TapIndex]->SetIsOn(true);
    if (!gachaToggleList.empty() && gachaToggleList[0]) gachaToggleList[0]->SetIsOn(true);
    SetStuffToggleValue();
  }
  // A negative index becomes a huge unsigned number in the cast and fails this test, so it is
  // never used to index the list.
  if (static_cast<std::size_t>(shopTapIndex) < objCheckList.size())
    SetShown(objCheckList[shopTapIndex], true);
  if (shopTapIndex >= 0 && static_cast<std::size_t>(shopTapIndex) < objShopList.size())
    SetShown(objShopList[shopTapIndex], true);

  // The page counts from its own copy of the recorded time; ShopSetStoneAdsFilltime can replace
  // that copy while the page is open.
  stoneAdsFilltime = state->timeRecord.stoneAdsTime;
  if (uiCanAdsTimer) uiCanAdsTimer->text = user.canAdsview ? kAdsWatched : kAdsOffer;
  LobbyPage::OpenPage();
}

ETutoResult ShopPage::SetListButtonValue(int num) {
  if (isProceeding) return ETutoResult::Busy;
  // This test comes before the range check and skips the redraw, so pressing the current tab again
  // counts as success.
  if (num == shopTapIndex) return ETutoResult::Done;  // already showing
  if (num < 0 || static_cast<std::size_t>(num) >= objShopList.size()) return ETutoResult::Refused;
  shopTapIndex = num;
  for (std::size_t i = 0; i < objCheckList.size() && i < objShopList.size(); ++i) {
    SetShown(objShopList[i], false);
    SetShown(objCheckList[i], false);
  }
  if (static_cast<std::size_t>(num) < objCheckList.size()) SetShown(objCheckList[num], true);
  SetShown(objShopList[num], true);
  // Tabs 1 and 2 have inner panels, so returning to one restores the panel last chosen there.
  if (num == 1) ShowOnly(objStuffDetail, stuff_TapIndex);
  if (num == 2) ShowOnly(objGachaDetail, gacha_TapIndex);
  return ETutoResult::Done;
}

void ShopPage::SetStuffToggleValue() {
  if (isProceeding) return;
  stuff_TapIndex = FirstToggleOn(stuffToggleList, stuff_TapIndex);
  ShowOnly(objStuffDetail, stuff_TapIndex);
}

ETutoResult ShopPage::SetGachaToggleValue() {
  if (isProceeding) return ETutoResult::Busy;
  // With no toggle on, the old index comes back and the same panel stays open.
  gacha_TapIndex = FirstToggleOn(gachaToggleList, gacha_TapIndex);
  ShowOnly(objGachaDetail, gacha_TapIndex);
  return ETutoResult::Done;
}

void ShopPage::UpdateMileage() {
  const StateManager* state = Core::STATE();
  if (uiMileage && state != nullptr) uiMileage->text = std::to_string(state->user.mileage);
}

void ShopPage::PurchaseClosePop() {
  SetShown(objBuyPop, false);
}

kx::Routine ShopPage::ShopAdsRoutine(int type) {
  StateManager* state = Core::STATE();
  GoogleAdsManager* ads = Core::ADS();
  // Only types 3 and 4 show an advert here. Other types, or a missing service, end after one frame
  // without touching the completion flag.
  if ((type != 3 && type != 4) || state == nullptr || ads == nullptr) {
    co_await kx::NextFrame{};
    co_return;
  }
  ads->IsAdsType = type;
  ads->RewardBasedAdsShow();
  co_await kx::WaitUntil{[state] { return state->AdsVideoIsComplete; }};
  // The flag is shared state, so it is cleared once seen; left set, it would let the next advert's
  // wait pass immediately.
  state->AdsVideoIsComplete = false;
  co_await kx::NextFrame{};
}

void ShopPage::RestoreBtnClick() {
  if (InAppManager* iap = Core::IAP()) iap->RestorePurchase();
}

void ShopPage::OpenRatePop(int num) {
  if (GachaProbabilityPop* pop = gachaProbabilityPop.Get()) pop->OpenGachaRatePop(num);
}

void ShopPage::StoneAdsCountdown() {
  StateManager* state = Core::STATE();
  // The countdown runs only while stoneAdsView is set, so the label is left alone the rest of the
  // time.
  if (state == nullptr || !state->user.stoneAdsView) return;
  const double elapsed = (StateManager::DeviceTimePlus9() - stoneAdsFilltime).TotalSeconds();
  if (elapsed >= stoneFillTimeInterval) {
    // Clearing the flag makes the following ticks return early, so the save and the label change
    // happen once per expiry and not on every fixed step.
    state->user.stoneAdsView = false;
    state->PushAsset();
    if (uiStoneAdsTimer) uiStoneAdsTimer->text = kAdsOffer;
    return;
  }
  // With an interval of 600 seconds and 535 elapsed, 65 remain and the label reads "01:05".
  const kx::TimeSpan remaining = kx::TimeSpan::FromSeconds(stoneFillTimeInterval - elapsed);
  if (uiStoneAdsTimer)
    uiStoneAdsTimer->text = kx::Format("{0:D2}:{1:D2}", remaining.Minutes(), remaining.Seconds());
}

void ShopPage::FixedUpdate() {
  StoneAdsCountdown();
}
