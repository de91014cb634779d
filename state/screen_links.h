#pragma once
// What the product grants and the ad rewards ask of the screens of other scenes (the lobby, its
// can timer and warning pop-up, the shop page, the stage interface). Those screens are single
// instances that exist only while their scene is open; each call here reaches the screen when it
// exists and answers whether it did. This base answers false to everything: no such screen
// exists. The screens' own code installs a subclass that goes through their static instances.

#include <string>

#include "engine/io/date_time.h"
#include "foundation/links.h"

class ScreenLinks : public Links<ScreenLinks> {
 public:
  // --- the lobby (LobbyUI, CanFillTimer, WarningPop) ------------------------------------------
  virtual bool LobbyUpdateStar() { return false; }
  virtual bool LobbyUpdateNut() { return false; }
  virtual bool LobbyOpenWarhornPop() { return false; }
  virtual bool CanTimerSync() { return false; }
  /// The warning pop-up of type Ads, shown only while the lobby screen exists.
  virtual bool LobbyOpenAdsWarning() { return false; }

  // --- the shop page (ShopPage) ---------------------------------------------------------------
  /// Clears the shop's isProceeding.
  virtual bool ShopReleaseProceeding() { return false; }
  virtual bool ShopUpdateMileage() { return false; }
  /// Hides an offer object by its field name ("objWarhorn", "objStarterPack", ...).
  virtual bool ShopHideOffer(const std::string& /*offer*/) { return false; }
  /// Sets the start of the stone-advert countdown (stoneAdsFilltime).
  virtual bool ShopSetStoneAdsFilltime(kx::DateTime /*time*/) { return false; }

  // --- the stage interface (GameUI) -----------------------------------------------------------
  virtual bool StageOneMoreReward() { return false; }
  virtual bool StageHealPlayer() { return false; }
  virtual bool StageOpenNoneAdsPop() { return false; }
};
