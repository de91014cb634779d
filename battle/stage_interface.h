#pragma once
// What the machine parts ask of the stage interface, in one place: the health panel, the
// low-health frame, the fail flow, the effect-sound source, the pick-ups' gains, counters and
// boss-item pop-up, the skill overlays with the reload sound, the canvas of floating bars, and
// the map's set-up, world map, repair and treasure pop-ups. Each answers "nothing there" while
// no stage interface is up (tests, a machine preview). The stage interface lives in a layer
// above: it installs `StageLinks` while it is open.

#include <cstdint>
#include <string>

#include "foundation/boot/links.h"
#include "foundation/records/inven_item.h"

class HUDManager;
class PlayerHPState;
class ZoneData;

namespace kx {
class AudioSource;
class GameObject;
}  // namespace kx

class StageLinks : public Links<StageLinks> {
 public:
  virtual PlayerHPState* HealthPanel() { return nullptr; }
  /// Without an interface there is no frame to switch: reads as switched already.
  virtual bool FrameChanged() { return true; }
  virtual void SwitchToRedFrame() {}
  virtual void GameFail() {}
  virtual kx::AudioSource* EffectSource() { return nullptr; }
  virtual void SetProtectingScreen(bool /*set*/) {}
  virtual void SetSnipingScreen(bool /*set*/) {}
  virtual void PlayReloadEffect() {}
  virtual HUDManager* HUD() { return nullptr; }
  virtual void SetTimer(const std::string& /*time*/) {}
  virtual void UpdateNut() {}
  virtual void UpdateExp() {}
  virtual void GameTimeOver() {}
  virtual void SetGamePause(bool /*set*/) {}

  // --- the pick-ups -------------------------------------------------------------------------
  virtual bool ClearShown() { return false; }
  virtual void GainNut(std::int32_t /*amount*/) {}
  virtual void GainUpstone(const std::string& /*brand*/, std::int32_t /*amount*/) {}
  virtual void GainPiece(const std::string& /*code*/, std::int32_t /*parts*/) {}
  virtual void OpenBossItemPop(const InvenItem& /*item*/) {}

  // Enemies and spawning.
  virtual bool BossPanelShown() { return false; }
  virtual void SetBossPanel(bool /*shown*/) {}
  virtual void SetBossGauge(float /*fill*/) {}
  virtual void SetBossName(const std::string& /*name*/) {}
  virtual void ViewBossWarning() {}
  virtual void AddEnemyKill() {}
  virtual int EnemyKillCount() { return 0; }
  virtual void AddBossKill() {}
  virtual void SetClearNoticeText() {}
  virtual void GameClear() {}
  // --- the map's: set-up, zones, world map, repair, treasure ---------------------------------
  virtual void TilesInit() {}
  /// Without an interface the map set-up never ends: tiles and boss rooms stay idle.
  virtual bool TilesReady() { return false; }
  virtual ZoneData* NowZoneData() { return nullptr; }
  virtual void PortalViewWorldMap(int /*num*/) {}
  virtual void PlayFunctionsEffect() {}
  virtual void OpenHealAdsPop() {}
  /// Without an interface there is no pop-up to wait for: answered, with no repair.
  virtual bool AdsHealCheck() { return true; }
  virtual bool AdsHealViewCheck() { return false; }
  virtual void SetAdsHealCheck(bool /*set*/) {}
  virtual void SetAdsHealViewCheck(bool /*set*/) {}
  virtual void SwitchToBlackFrame() {}
  virtual int TreasureRowCount() { return 0; }
  virtual void AddBoxItem(int /*num*/, const std::string& /*name*/, const std::string& /*count*/,
                          int /*type*/, const std::string& /*image*/, int /*grade*/) {}
  virtual void SetTreasureLayoutWidth(float /*width*/) {}
  virtual void TreasureOpen(kx::GameObject* /*box*/) {}
  virtual void CountTreasureOpened() {}
  virtual void CountTreasureGet() {}
  virtual void GainStarCandy(std::int32_t /*amount*/) {}
};

class StageInterface final {
 public:
  StageInterface() = delete;

  /// The player's health panel, or null.
  static PlayerHPState* HealthPanel();
  /// The low-health frame was switched in this stage.
  static bool FrameChanged();
  /// The red frame shown with its tween played anew, the black one hidden, frameChange set.
  static void SwitchToRedFrame();
  /// The stage interface's fail flow.
  static void GameFail();
  /// The interface's effect-sound source (the stealth sound plays there), or null.
  static kx::AudioSource* EffectSource();
  /// The shield skill's overlay shown or hidden.
  static void SetProtectingScreen(bool set);
  /// The super-snipe's overlay shown or hidden.
  static void SetSnipingScreen(bool set);
  /// The super-snipe's reload sound on the effect source.
  static void PlayReloadEffect();
  /// The canvas of floating health bars (drones make theirs there), or null.
  static HUDManager* HUD();
  /// Writes the text into the stage timer display.
  static void SetTimer(const std::string& time);
  /// Refreshes the nut display (the player's nuts plus the stage's).
  static void UpdateNut();
  /// Refreshes the display of the stage's gained experience.
  static void UpdateExp();
  /// The time-over flow of the stage.
  static void GameTimeOver();
  /// The interface's pause flag, set and cleared with the stage pause.
  static void SetGamePause(bool set);

  // --- the pick-ups -------------------------------------------------------------------------
  /// The clear panel is shown: nothing is collected any more.
  static bool ClearShown();
  /// Nuts into the stage's gains (gold) and run counter (nutGet); the nut display redrawn.
  static void GainNut(std::int32_t amount);
  /// Stones of `brand` ("KMD", "IMT", "288" or "SVH") into its gains field and stoneGet.
  static void GainUpstone(const std::string& brand, std::int32_t amount);
  /// A piece into the gains: the code listed once, in the order first gained; its parts added
  /// under it.
  static void GainPiece(const std::string& code, std::int32_t parts);
  /// The boss-item pop-up announces `item` (it pauses the stage until closed).
  static void OpenBossItemPop(const InvenItem& item);

  // Enemies and spawning.
  /// The boss health panel is shown.
  static bool BossPanelShown();
  static void SetBossPanel(bool shown);
  /// The boss panel's gauge, 0 to 1.
  static void SetBossGauge(float fill);
  static void SetBossName(const std::string& name);
  /// The boss warning box, hidden again 3 seconds later.
  static void ViewBossWarning();
  /// The stage's normal-kill counter (questCount.enemyKill) and the boss-kill counter.
  static void AddEnemyKill();
  static int EnemyKillCount();
  static void AddBossKill();
  /// The kill notice: kills so far over the stage's kill target.
  static void SetClearNoticeText();
  /// The stage's clear flow.
  static void GameClear();
  // --- the map's ---------------------------------------------------------------------------
  /// The map set-up (tiles, zone images, portal pages, treasure roll); sets tilesReady.
  static void TilesInit();
  /// The map set-up is done (tiles and boss rooms wait for it).
  static bool TilesReady();
  /// The stage's zone data (its key begins the stage's record keys), or null.
  static ZoneData* NowZoneData();
  /// Pauses and shows the world map opened from portal `num`.
  static void PortalViewWorldMap(int num);
  /// The function-tile sound on the interface's source, volume 1.
  static void PlayFunctionsEffect();
  /// Pauses and offers a repair; AdsHealCheck turns true once it is answered.
  static void OpenHealAdsPop();
  /// The repair pop-up was answered (repaired, cancelled or no advert).
  static bool AdsHealCheck();
  /// The repair was made.
  static bool AdsHealViewCheck();
  static void SetAdsHealCheck(bool set);
  static void SetAdsHealViewCheck(bool set);
  /// The black frame shown, the red one hidden, frameChange cleared.
  static void SwitchToBlackFrame();
  /// Rows the treasure pop-up holds.
  static int TreasureRowCount();
  /// Fills treasure row `num` (below TreasureRowCount).
  static void AddBoxItem(int num, const std::string& name, const std::string& count, int type,
                         const std::string& image, int grade);
  /// The treasure rows' layout gets `width` and the pop-up's own height.
  static void SetTreasureLayoutWidth(float width);
  /// Pauses and shows the filled treasure pop-up; its closing hides `box` for good.
  static void TreasureOpen(kx::GameObject* box);
  /// nowTreasureCount += 1.
  static void CountTreasureOpened();
  /// questCount.treasureGet += 1.
  static void CountTreasureGet();
  /// playingGetItem.cash += amount.
  static void GainStarCandy(std::int32_t amount);
};
