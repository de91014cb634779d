/*
 * Carries out a click on the shop popup's buy button, using the product, kind, amount and price
 * that SetProduct stored. Star candy and packs go to InAppManager; nuts, stones and cans are paid
 * from user.cash, and mileage goods from user.mileage. Some pack and can tiles start an ad routine
 * instead. Balances are checked before they are reduced. Paths that reach the end of BuyBtnClick
 * push the state, refresh the lobby and close the popup; early returns skip that shared ending.
 */
#include "shop/buy_pop.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "lobby/can_fill_timer.h"
#include "lobby/lobby_ui.h"
#include "lobby/warning_pop.h"
#include "shop/shop_page.h"
#include "state/in_app_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(BuyPop, productCode, eShopItemType, itemValue, useCandy, uiLimitText, uiCountText);
KX_UI_METHOD(BuyPop, BuyBtnClick);

namespace {

using Purchase = void (InAppManager::*)();

// Pairs a store product id with the InAppManager method that buys it, so adding a product means
// adding a row.
struct StoreProduct {
  const char* id;
  Purchase buy;
};

constexpr StoreProduct kStarCandyProducts[] = {
    {InAppManager::starcandy_42, &InAppManager::InAppPurchaseStarCandy42},
    {InAppManager::starcandy_185, &InAppManager::InAppPurchaseStarCandy185},
    {InAppManager::starcandy_290, &InAppManager::InAppPurchaseStarCandy290},
    {InAppManager::starcandy_690, &InAppManager::InAppPurchaseStarCandy690},
    {InAppManager::starcandy_1290, &InAppManager::InAppPurchaseStarCandy1290},
    {InAppManager::starcandy_2760, &InAppManager::InAppPurchaseStarCandy2760},
    {InAppManager::starcandy_3810, &InAppManager::InAppPurchaseStarCandy3810},
    {InAppManager::starcandy_5120, &InAppManager::InAppPurchaseStarCandy5120},
};

// Searched only for the Pack kind: a pack code on a StarCandy tile is not found, nor the other way
// round.
constexpr StoreProduct kPackProducts[] = {
    {InAppManager::qv_starter_pack, &InAppManager::InAppPurchaseStarterPack},
    {InAppManager::qv_low_pack, &InAppManager::InAppPurchaseLowPack},
    {InAppManager::qv_middle_pack, &InAppManager::InAppPurchaseMiddlePack},
    {InAppManager::qv_high_pack, &InAppManager::InAppPurchaseHighPack},
    {InAppManager::qv_hurry_pack, &InAppManager::InAppPurchaseHurryPack},
    {InAppManager::qv_need_pack, &InAppManager::InAppPurchaseNeedPack},
    {InAppManager::qv_warhorn_subscribe, &InAppManager::InAppPurchaseWarhornSubscribe},
};

// Taking the array by reference lets one search serve both tables, whatever their length. The
// returned pointer leads into a constexpr table and stays valid.
template <std::size_t N>
const StoreProduct* FindProduct(const StoreProduct (&group)[N], const std::string& code) {
  for (const StoreProduct& product : group)
    if (code == product.id) return &product;
  return nullptr;
}

// Without a warning popup instance the warning is dropped; the two helpers below treat a missing
// shop page the same way.
void Warn(EWarningType type) {
  if (WarningPop* pop = WarningPop::instance.Get()) pop->OpenWarningPop(type);
}

void ClosePop() {
  if (ShopPage* page = ShopPage::instance.Get()) page->PurchaseClosePop();
}

void UpdateMileageText() {
  if (ShopPage* page = ShopPage::instance.Get()) page->UpdateMileage();
}

/// The brand stone operation of a stone goods kind or a mileage stone code.
using StoneAdd = void (StateManager::*)(std::int32_t);
// nullptr means the kind is not a stone, which BuyBtnClick relies on to recognise nuts.
StoneAdd StoneOf(EShopItemType type) {
  switch (type) {
    case EShopItemType::GreenStone:
      return &StateManager::AddUpstone_KMD;
    case EShopItemType::RedStone:
      return &StateManager::AddUpstone_IMT;
    case EShopItemType::YellowStone:
      return &StateManager::AddUpstone_288;
    case EShopItemType::PurpleStone:
      return &StateManager::AddUpstone_SVH;
    default:
      return nullptr;
  }
}

// Mileage tiles share one kind, so the stone comes from the code. The match is case-sensitive:
// "green" gives nullptr.
StoneAdd MileageStoneOf(const std::string& code) {
  if (code == "Green") return &StateManager::AddUpstone_KMD;
  if (code == "Red") return &StateManager::AddUpstone_IMT;
  if (code == "Yellow") return &StateManager::AddUpstone_288;
  if (code == "Purple") return &StateManager::AddUpstone_SVH;
  return nullptr;
}

}  // namespace

// Both texts are hidden first, so the limit shown for a "Challenge" product does not linger on the
// next one.
void BuyPop::SetProduct(std::string code, EShopItemType type, int value, int candy) {
  if (uiLimitText) uiLimitText->gameObject()->SetActive(false);
  if (uiCountText) uiCountText->gameObject()->SetActive(false);
  productCode = std::move(code);
  eShopItemType = type;
  itemValue = value;
  useCandy = candy;
  if (productCode != "Challenge") return;
  const StateManager* state = Core::STATE();
  if (uiLimitText) {
    uiLimitText->UpdateText("Shop_Limit_Info2");
    uiLimitText->gameObject()->SetActive(true);
  }
  if (uiCountText) {
    // Without a state the count reads 0; with 2 purchases left the text begins "( 2 / ".
    const int left = state != nullptr ? state->user.purchaseTokenCount : 0;
    uiCountText->text =
        "( " + std::to_string(left) + " / " + std::to_string(kDailyTokenPurchases) + " )";
    uiCountText->gameObject()->SetActive(true);
  }
}

// The result tells whether the code is in a table, not whether a purchase began: it is also true
// when there is no InAppManager.
bool BuyPop::StartStorePurchase(EShopItemType type, const std::string& code) {
  const StoreProduct* product = type == EShopItemType::StarCandy
                                    ? FindProduct(kStarCandyProducts, code)
                                : type == EShopItemType::Pack ? FindProduct(kPackProducts, code)
                                                              : nullptr;
  if (product == nullptr) return false;
  ShopPage* page = ShopPage::instance.Get();
  InAppManager* iap = Core::IAP();
  if (iap == nullptr) {
    kx::Debug::Log("BuyPop: no store service for \"" + code + "\"");
    return true;
  }
  // Busy only while the purchase is handed over; the purchase manager clears it when done.
  if (page != nullptr) page->isProceeding = true;
  (iap->*product->buy)();
  return true;
}

// True means the purchase must stop; the popup is then already closed and the warning requested.
// An exact balance is enough: 42 cash pays a price of 42. A missing state counts as short.
bool BuyPop::StarCandyShort() {
  const StateManager* state = Core::STATE();
  if (state != nullptr && state->user.cash >= useCandy) return false;
  ClosePop();
  Warn(EWarningType::StarCandy);
  return true;
}

void BuyPop::BuyBtnClick() {
  ShopPage* page = ShopPage::instance.Get();
  // StartStorePurchase sets this flag, so a second click during the handover does not start a
  // second purchase.
  if (page != nullptr && page->isProceeding) return;
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  UserData& user = state->user;
  switch (eShopItemType) {
    case EShopItemType::StarCandy:
    case EShopItemType::Pack:
      // The code marks the ad tiles in opposite ways: for Pack an empty code means the ad, for Can
      // a non-empty one.
      if (eShopItemType == EShopItemType::Pack && productCode.empty()) {
        // The stone ad; locked while its countdown runs.
        if (user.stoneAdsView) return;
        if (page != nullptr) page->StartRoutine(page->ShopAdsRoutine(4));
        break;
      }
      if (!StartStorePurchase(eShopItemType, productCode))
        kx::Debug::LogError("BuyPop: no store product \"" + productCode + "\" for this tile");
      break;
    case EShopItemType::Nut:
    case EShopItemType::GreenStone:
    case EShopItemType::RedStone:
    case EShopItemType::YellowStone:
    case EShopItemType::PurpleStone:
      // Has to come before the subtraction, which itself does not stop at zero.
      if (StarCandyShort()) return;
      user.cash -= useCandy;
      // Nut is the one kind in this group without a stone operation, so the else branch handles
      // nuts.
      if (const StoneAdd add = StoneOf(eShopItemType))
        (state->*add)(itemValue);
      else
        state->AddNut(itemValue);
      state->AddSpendStarCount(useCandy);
      break;
    case EShopItemType::Can:
      if (!productCode.empty()) {
        // The can ad; once a day.
        if (user.canAdsview) return;
        if (page != nullptr) page->StartRoutine(page->ShopAdsRoutine(3));
        break;
      }
      {
        if (StarCandyShort()) return;
        user.cash -= useCandy;
        state->AddSpendStarCount(useCandy);
        const int before = user.can;
        user.can += itemValue;
        // With 4 cans, an itemValue of 3 and a maxCan of 5, the total of 7 sets canFull and the
        // extra cans are kept. The timer is synced after both fields are up to date.
        if (before + itemValue >= user.maxCan) user.canFull = true;
        if (CanFillTimer* timer = CanFillTimer::instance.Get()) timer->SyncCanTimer();
      }
      break;
    case EShopItemType::Mileage:
      MileageProductCheck(productCode);
      break;
    default:
      break;
  }
  // Also reached when an ad or a store purchase has merely been started, not completed.
  state->PushAsset();
  if (LobbyUI* lobby = LobbyUI::instance.Get()) {
    lobby->UpdateNut();
    lobby->UpdateStar();
    lobby->UpdateToken();
  }
  ClosePop();
}

// For these goods useCandy is the price in mileage. "Challenge" gives one token and ignores
// itemValue, while stones are credited by itemValue.
void BuyPop::MileageProductCheck(std::string code) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  UserData& user = state->user;
  if (code == "Challenge") {
    // The limit is tested before the balance, so a player short of both sees the Limit warning.
    if (user.purchaseTokenCount <= 0) {
      ClosePop();
      Warn(EWarningType::Limit);
    } else if (user.mileage < useCandy) {
      ClosePop();
      Warn(EWarningType::Mileage);
    } else {
      // With 500 mileage and a price of 300, 200 remain, the player gains one token and one fewer
      // purchase is left.
      user.mileage -= useCandy;
      user.challengerToken += 1;
      user.purchaseTokenCount -= 1;
      UpdateMileageText();
    }
    return;
  }
  if (const StoneAdd add = MileageStoneOf(code)) {
    if (user.mileage < useCandy) {
      ClosePop();
      Warn(EWarningType::Mileage);
      return;
    }
    user.mileage -= useCandy;
    (state->*add)(itemValue);
  }
  // A code that matches no stone also arrives here, with nothing charged.
  UpdateMileageText();
}
