#pragma once
// The shop page: four top tabs (the goods and gacha tabs with sub-tabs of their own), the product
// tiles and their buy pop-up, the offers still for sale, the mileage balance, the can ad state
// and the stone ad countdown, and the gacha draw of the ten pools with its price labels.
//
// The operations live in files by concern: shop_page.cpp (opening, tabs, countdown, ads) and
// shop_gacha.cpp (the draw: press, the server and the local routine, grants, the end step). The
// purchase manager and the ads service reach the page through ShopScreenLinks and `instance`;
// the lobby tutorial drives the gacha tab through SetListButtonValue, gachaToggleList,
// SetGachaToggleValue and Click_Gacha.
//
// A draw charges exactly when it grants: every check (price, the pool's list or server table,
// the server's reply) comes before anything is paid, and a server draw that fails after its
// early charges (the free-draw's price, the summons count) gives them back.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/io/date_time.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "lobby/lobby_page.h"
#include "lobby/tutorial_links.h"

class BuyPop;
class CouponCheck;
class GachaReaction;
class GachaProbabilityPop;

class ShopPage : public LobbyPage {
 public:
  /// The first page created; empty once its lobby is unloaded.
  static kx::Ref<ShopPage> instance;

  /// Seconds without isGachaListReady after which a server draw is given up (unscaled time).
  static constexpr float kGachaReplyTimeout = 10.0f;

  // --- fields, in their order ---------------------------------------------------------------
  kx::Ref<GachaReaction> gachaReaction;
  kx::Ref<GachaProbabilityPop> gachaProbabilityPop;
  kx::Ref<kx::GameObject> objWarhorn;
  kx::Ref<kx::GameObject> objStarterPack;
  kx::Ref<kx::GameObject> objLowPack;
  kx::Ref<kx::GameObject> objMiddlePack;
  kx::Ref<kx::GameObject> objHighPack;
  kx::Ref<kx::GameObject> objNeedPack;
  kx::Ref<kx::GameObject> objHurryPack;
  kx::Ref<kx::GameObject> objRestoreBtn;
  /// Content panel of each top tab (0 to 3).
  std::vector<kx::Ref<kx::GameObject>> objShopList = std::vector<kx::Ref<kx::GameObject>>(4);
  /// Sub-panels of the goods tab (1).
  std::vector<kx::Ref<kx::GameObject>> objStuffDetail = std::vector<kx::Ref<kx::GameObject>>(4);
  /// Sub-panels of the gacha tab (2).
  std::vector<kx::Ref<kx::GameObject>> objGachaDetail = std::vector<kx::Ref<kx::GameObject>>(3);
  /// Highlight mark of each top tab; its count is the number of tabs walked on a switch.
  std::vector<kx::Ref<kx::GameObject>> objCheckList;
  kx::Ref<kx::GameObject> objBuyPop;
  kx::Ref<BuyPop> buyPop;
  std::vector<kx::Ref<kx::Toggle>> stuffToggleList;
  std::vector<kx::Ref<kx::Toggle>> gachaToggleList;
  kx::Ref<kx::Text> uiMileage;
  kx::Ref<kx::Text> uiCanAdsTimer;
  kx::Ref<kx::Text> uiStoneAdsTimer;
  int shopTapIndex = 1;
  int stuff_TapIndex = 0;
  int gacha_TapIndex = 0;
  /// A draw is running.
  bool gachaCheck = false;
  /// When the stone ad was last watched (the time record's stoneAdsTime).
  kx::DateTime stoneAdsFilltime;
  float stoneFillTimeInterval = 3600.0f;
  /// Every gacha price label under the page, inactive ones included.
  std::vector<kx::Ref<CouponCheck>> couponChecks;
  /// The sub-tab the lobby's shop shortcut asked for; read at every opening, never cleared.
  int linkNum = 0;

  // --- opening, tabs, offers (shop_page.cpp) -------------------------------------------------
  void OpenPage() override;
  // The operations the tutorial drives answer how they went: Busy during another operation,
  // Refused with nothing to act on, Done otherwise.
  /// Top tab button (0 to 3); Done as well when that tab already shows.
  ETutoResult SetListButtonValue(int num);
  void SetStuffToggleValue();
  ETutoResult SetGachaToggleValue();
  /// user.mileage as a plain whole number.
  void UpdateMileage();
  void PurchaseClosePop();
  /// The rewarded video of the can ad (3) or the stone ad (4); any other type ends after a frame.
  kx::Routine ShopAdsRoutine(int type);
  void RestoreBtnClick();
  /// A pool's rate button: the rate pop-up with pool `num` (its numbering). The pop-up is hidden
  /// until then, and a hidden object takes no bound call, so the button calls the page.
  void OpenRatePop(int num);
  /// One fixed step of the stone ad countdown (only while user.stoneAdsView).
  void StoneAdsCountdown();

  // --- the draw (shop_gacha.cpp) -------------------------------------------------------------
  /// A draw button's press with its draw type; ignored (Busy) while a draw runs. Done when the
  /// draw started (its result shows later), Refused when it was refused at once (an unknown
  /// type, too few nuts, stars or tickets, no pool).
  ETutoResult Click_Gacha(int type);
  /// The server draw.
  kx::Routine GachaRoutine(int type);
  /// The local draw: uniform over the pool's list.
  kx::Routine GachaRoutine_NoServer(int type);
  /// Grants one drawn code by its kind.
  void ItemCodeCheck(std::string itemCode);
  /// At the end of the first tool draw: the lobby tutorial shows the way back from the shop.
  void TutorialGachaEndHook();

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  /// Puts each code on its card (the single card, or cards 0 to 10) and grants it at once.
  void ShowAndGrant(const std::vector<std::string>& codes);
  /// Starts the draw animation (one card or eleven) and refreshes the money bar (nuts, or star
  /// candy).
  void PresentDraw(bool nut, bool eleven);
  /// The player has closed the draw's result (or there is no animation to close).
  bool DrawClosed() const;
  /// The free draw used up (its column written once), every price label refreshed.
  void EndDraw();
};
