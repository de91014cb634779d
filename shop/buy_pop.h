#pragma once
// The shop's buy pop-up: confirms and carries out the purchase of the tile last pressed.
//
// Star candy and packs go to the purchase manager (Core::IAP()), which grants them when the store
// delivers; nuts, brand stones and cans are bought with star candy on the spot; mileage goods
// (the challenge token, limited per day, and brand stones) with mileage; two goods start the
// rewarded-ad offers (cans, and stones). A star-candy or pack tile whose id is neither a
// star-candy product nor a pack logs a line, closes the pop-up and buys nothing, and leaves the
// shop usable. Reached through ShopPage::instance->buyPop.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "foundation/tables/table_enums.h"
#include "foundation/text/localized_text.h"

class ShopPage;

class BuyPop final : public kx::Component {
 public:
  /// Purchases of the challenge token a fresh day allows.
  static constexpr int kDailyTokenPurchases = 3;

  // --- fields, in their order ---------------------------------------------------------------
  std::string productCode;
  EShopItemType eShopItemType = EShopItemType::None;
  int itemValue = 0;
  int useCandy = 0;
  /// The daily-limit notice (shown for the challenge token only).
  kx::Ref<LocalizedText> uiLimitText;
  /// "( left / 3 )".
  kx::Ref<kx::Text> uiCountText;

  /// The tile's product; the limit notice shows only for "Challenge".
  void SetProduct(std::string code, EShopItemType type, int value, int candy);
  /// The buy button.
  void BuyBtnClick();
  /// The mileage purchase of `code`.
  void MileageProductCheck(std::string code);

  /// The purchase manager's operation for a star-candy id ("starcandy_42", ...) or a pack id
  /// ("qv_starter_pack", ...): false when `code` is not one of `type`'s group, nothing called.
  static bool StartStorePurchase(EShopItemType type, const std::string& code);

 private:
  /// Closes the pop-up and warns when star candy is short of `useCandy`; true when it is.
  bool StarCandyShort();
};
