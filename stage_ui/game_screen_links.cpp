/*
 * Passes three requests to the stage interface; true means only that an interface was there to
 * take the call, not that a reward had any effect.
 */
#include "stage_ui/game_screen_links.h"

#include "stage_ui/game_ui.h"

bool GameScreenLinks::StageOneMoreReward() {
  GameUI* ui = GameUI::instance.Get();
  if (ui == nullptr) return false;
  ui->OneMoreReward();
  return true;
}

bool GameScreenLinks::StageHealPlayer() {
  GameUI* ui = GameUI::instance.Get();
  if (ui == nullptr) return false;
  ui->HealPlayer();
  return true;
}

bool GameScreenLinks::StageOpenNoneAdsPop() {
  GameUI* ui = GameUI::instance.Get();
  if (ui == nullptr) return false;
  ui->OpenNoneAdsPop();
  return true;
}
