#include "shop/shop_links.h"

std::unique_ptr<ScreenLinks> ShopLinks::MakeScreenLinks() {
  return std::make_unique<ShopScreenLinks>();
}

void InstallShopLinks() {
  InstallEquipmentLinks();
  LobbyLinks::Install(std::make_unique<ShopLinks>());
}
