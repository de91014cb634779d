#pragma once
// What the machine parts ask of the stage interface, in one place: the health panel, the
// low-health frame, the fail flow, once-only dialogue events, the effect-sound source, the
// pick-ups' gains, counters and boss-item pop-up, the skill overlays with the reload sound, and
// the canvas of floating bars. Each answers "nothing there" while no stage interface is up
// (tests, a machine preview). The stage interface lives in a layer above: it installs
// `StageLinks` while it is open.

#include <cstdint>
#include <string>

#include "foundation/boot/links.h"
#include "foundation/records/inven_item.h"

class HUDManager;
class PlayerHPState;

namespace kx {
class AudioSource;
}

class StageLinks : public Links<StageLinks> {
 public:
  virtual PlayerHPState* HealthPanel() { return nullptr; }
  /// Without an interface there is no frame to switch: reads as switched already.
  virtual bool FrameChanged() { return true; }
  virtual void SwitchToRedFrame() {}
  virtual void GameFail() {}
  virtual void RaiseDialogue(const std::string& /*key*/) {}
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
  /// Raises the once-only dialogue event `key`.
  static void RaiseDialogue(const std::string& key);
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
};
