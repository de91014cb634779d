#pragma once
// A product tile of the shop (ShopItem) and the price labels of one gacha pool's two draw
// buttons (CouponCheck).
//
// A tile fills the buy pop-up with its product and shows it; its name, description and image come
// from the product's ShopItemData row. The labels show what a draw of the pool charges: one ticket
// or 100 star candy for one card, ten tickets (only from a stack of ten or more) or 1,000 star
// candy for eleven.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/tables/table_enums.h"

class ShopItem final : public kx::Component {
 public:
  // --- fields, in their order ---------------------------------------------------------------
  /// The product's row key in the shop item texts (ShopItemInfo).
  std::string key;
  /// Store product id, mileage goods code, or empty; read by kind (see BuyPop).
  std::string productCode;
  EShopItemType eShopItemType = EShopItemType::None;
  /// Amount granted.
  int value = 0;
  /// Price: star candy, or mileage for mileage goods.
  int useCandy = 0;
  kx::Ref<kx::GameObject> objBuyPop;
  kx::Ref<kx::Image> itemImage;
  kx::Ref<kx::Text> itemNameText;
  kx::Ref<kx::Text> itemDetailText;

  /// The tile's button: ignored while the shop is busy; fills the buy pop-up and shows it.
  void PurchaseOpenPop();
};

class CouponCheck final : public kx::Component {
 public:
  // --- fields, in their order ---------------------------------------------------------------
  kx::Ref<kx::Image> eachImage;
  kx::Ref<kx::Image> groupImage;
  kx::Ref<kx::Text> eachText;
  kx::Ref<kx::Text> groupText;
  EGachaType eGachaType = EGachaType::None;

  /// Refreshes both labels from the player's ticket stack of the pool; nut pools and None keep
  /// theirs.
  void SetGachCouponFrame();

  /// The ticket code of a star pool; "" for the nut pools and None.
  static std::string TicketCode(EGachaType type);

 protected:
  void OnEnable() override;
};
