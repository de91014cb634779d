#pragma once
// The title's side of the start-up load (StateManager::SetLoadScreen): each call looks up the
// title and its gauge again and does nothing when they are gone, so the load runs on without a
// title.

#include "state/state_load_screen.h"

class TitleLoadScreen final : public StateLoadScreen {
 public:
  void SetTinyGage(bool show) override;
  void StartSyncUpdate() override;
  void SetSyncPercent(float percent) override;
  void ReadyTouchPad() override;
};
