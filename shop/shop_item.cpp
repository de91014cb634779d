/*
 * Connects a tile press to the buy pop-up and keeps the draw buttons' price labels in step with
 * the tickets held. A press copies the product's text and picture out of its table row, hands the
 * purchase values from the tile's own fields to BuyPop, then shows the pop-up. The coupon labels
 * are worked out afresh from the player's inventory each time they are enabled, and ShopPage also
 * asks for this when a draw ends.
 */
#include "shop/shop_item.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "shop/buy_pop.h"
#include "shop/shop_page.h"
#include "state/state_manager.h"

KX_COMPONENT(ShopItem, key, productCode, eShopItemType, value, useCandy, objBuyPop, itemImage,
             itemNameText, itemDetailText);
KX_UI_METHOD(ShopItem, PurchaseOpenPop);
KX_COMPONENT(CouponCheck, eachImage, groupImage, eachText, groupText, eGachaType);

namespace {

constexpr const char* kStarCandyCode = "IT_StarCandy_001";

/// The reward picture of item code `code` ("RewardItem\\" + its description row's image); ""
/// when the code has no row or no picture.
std::string ItemIcon(const ResourceManager& rss, const std::string& code) {
  const ItemInfo* row = rss.GetItemDescInfo(code);
  // Two lookups can fail, the description row and then its sprite; both give "", which SetLabel
  // would write as the image's sprite.
  if (row == nullptr) return {};
  const auto sprite = rss.GetUIImage("RewardItem\\" + row->itemImage);
  return sprite ? sprite->path : std::string();
}

void SetLabel(kx::Image* image, kx::Text* text, const std::string& icon, const char* price) {
  if (image != nullptr) image->sprite = icon;
  if (text != nullptr) text->text = price;
}

}  // namespace

void ShopItem::PurchaseOpenPop() {
  ShopPage* page = ShopPage::instance.Get();
  // Without a live page nothing counts as busy: the press goes on, but the product cannot be
  // handed over further down.
  if (page != nullptr && page->isProceeding) return;
  const ResourceManager* rss = Core::RSS();
  const ShopItemData* row = rss != nullptr ? rss->GetShopItem(key) : nullptr;
  // A missing row costs only the texts and the picture. The product values come from the tile, so
  // the pop-up is still filled and shown.
  if (row == nullptr) {
    kx::Debug::LogError("ShopItem: no shop text row \"" + key + "\"");
  } else {
    if (itemNameText && !row->itemNames.empty()) itemNameText->text = row->itemNames[0];
    if (itemDetailText && !row->itemDetails.empty()) itemDetailText->text = row->itemDetails[0];
    // Taking two characters is valid even for a shorter or empty name, which then matches neither
    // prefix. Any other prefix leaves the picture already in the pop-up.
    const std::string prefix = row->itemImage.substr(0, 2);
    if (itemImage && (prefix == "IT" || prefix == "UI")) {
      if (const auto sprite = rss->GetUIImage("RewardItem\\" + row->itemImage))
        itemImage->sprite = sprite->path;
    }
  }
  // The product is set before the pop-up is activated, so it does not appear with the previous
  // tile's product.
  if (page != nullptr && page->buyPop) {
    page->buyPop->SetProduct(productCode, eShopItemType, value, useCandy);
  }
  if (objBuyPop) objBuyPop->SetActive(true);
}

std::string CouponCheck::TicketCode(EGachaType type) {
  switch (type) {
    case EGachaType::Star_General:
      return "IT_GeneralGacha_001";
    case EGachaType::Star_Tool:
      return "IT_ToolGacha_001";
    case EGachaType::Star_KMD:
      return "IT_KMDGacha_001";
    case EGachaType::Star_IMT:
      return "IT_IMTGacha_001";
    case EGachaType::Star_288:
      return "IT_288Gacha_001";
    case EGachaType::Star_SVH:
      return "IT_SVHGacha_001";
    default:
      return {};
  }
}

void CouponCheck::SetGachCouponFrame() {
  const std::string ticket = TicketCode(eGachaType);
  // Leaving here is what keeps the labels of nut pools untouched, as they have no ticket code.
  if (ticket.empty()) return;
  const ResourceManager* rss = Core::RSS();
  const StateManager* state = Core::STATE();
  if (rss == nullptr || state == nullptr) return;
  const std::string star = ItemIcon(*rss, kStarCandyCode);
  bool held = false;
  for (const InvenItem& item : state->user.invenItems) {
    if (item.itemcode != ticket || item.value < 1) continue;
    held = true;
    const std::string icon = ItemIcon(*rss, ticket);
    SetLabel(eachImage.Get(), eachText.Get(), icon, "1");
    // The single draw needs one ticket, the group draw ten from the same stack. With 9 tickets the
    // labels read "1" and "1,000" (star candy); with 10 they read "1" and "10".
    if (item.value >= 10)
      SetLabel(groupImage.Get(), groupText.Get(), icon, "10");
    else
      SetLabel(groupImage.Get(), groupText.Get(), star, "1,000");
  }
  if (held) return;
  SetLabel(eachImage.Get(), eachText.Get(), star, "100");
  SetLabel(groupImage.Get(), groupText.Get(), star, "1,000");
}

void CouponCheck::OnEnable() {
  SetGachCouponFrame();
}
