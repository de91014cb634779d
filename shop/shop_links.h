#pragma once
// The shop layer's links: the equipment layer's page links plus the shop page's entries (its
// linked sub-tab for the shell, and the screen entries the purchase manager and the ads service
// call after a grant). The program and the test harness install these, the most derived links.

#include <memory>
#include <string>

#include "equipment/equipment_links.h"
#include "lobby/lobby_screen_links.h"

class ShopLinks : public EquipmentLinks {
 public:
  std::unique_ptr<ScreenLinks> MakeScreenLinks() override;
  /// ShopPage.linkNum; -1 when there is no shop page.
  int ShopLinkNum() override;
  void SetShopLinkNum(int num) override;
};

/// The lobby's screen entries and the shop page's, each answering whether the page is there.
class ShopScreenLinks : public LobbyScreenLinks {
 public:
  bool ShopReleaseProceeding() override;
  bool ShopUpdateMileage() override;
  bool ShopHideOffer(const std::string& offer) override;
  bool ShopSetStoneAdsFilltime(kx::DateTime time) override;
};

/// Installs the equipment layer's links, then ShopLinks over them and the tutorial's links to
/// the pages (the app and the test harness call it before any scene loads).
void InstallShopLinks();
