#pragma once
// What the start-up load asks of the title screen: its sync gauge and its touch area. The title
// screen implements it and hands it to StateManager::SetLoadScreen; the implementation must look
// its screen up on every call (TitleUI::instance) and skip the call when the screen is gone, so
// the load still runs without a title. NullStateLoadScreen is the default: nothing to show.

class StateLoadScreen {
 public:
  StateLoadScreen() = default;
  StateLoadScreen(const StateLoadScreen&) = delete;
  StateLoadScreen& operator=(const StateLoadScreen&) = delete;
  virtual ~StateLoadScreen() = default;

  /// TitleUI.SetTinyGage: shows or hides the sync gauge.
  virtual void SetTinyGage(bool show) = 0;
  /// Starts the gauge's SyncUpdate routine on the gauge.
  virtual void StartSyncUpdate() = 0;
  /// The gauge's syncPercent (a percentage, 10 to 100).
  virtual void SetSyncPercent(float percent) = 0;
  /// TitleUI.ReadyTouchPad: shows the touch area that leads on into the game.
  virtual void ReadyTouchPad() = 0;
};

class NullStateLoadScreen final : public StateLoadScreen {
 public:
  void SetTinyGage(bool) override {}
  void StartSyncUpdate() override {}
  void SetSyncPercent(float) override {}
  void ReadyTouchPad() override {}
};
