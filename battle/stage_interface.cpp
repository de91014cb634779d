#include "battle/stage_interface.h"

#include "engine/tween/tween_animation.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"

PlayerHPState* StageInterface::HealthPanel() {
  GameUI* ui = GameUI::instance.Get();
  return ui != nullptr ? ui->playerHPState.Get() : nullptr;
}

bool StageInterface::FrameChanged() {
  const GameUI* ui = GameUI::instance.Get();
  return ui == nullptr || ui->frameChange;
}

void StageInterface::SwitchToRedFrame() {
  GameUI* ui = GameUI::instance.Get();
  if (ui == nullptr) return;
  if (kx::GameObject* red = ui->objFrameRed.Get()) {
    red->SetActive(true);
    if (kx::TweenAnimation* tween = red->GetComponent<kx::TweenAnimation>()) {
      tween->DOKill();
      tween->DORestart();  // built anew after the kill
    }
  }
  if (kx::GameObject* black = ui->objFrameBlack.Get()) black->SetActive(false);
  ui->frameChange = true;
}

void StageInterface::GameFail() {
  if (GameUI* ui = GameUI::instance.Get()) ui->GameFail();
}

void StageInterface::RaiseDialogue(const std::string& key) {
  if (GameEventListner* events = GameEventListner::instance.Get())
    events->AddEvent(EGameEventType::Dialogue, key, 0);
}

kx::AudioSource* StageInterface::EffectSource() {
  GameUI* ui = GameUI::instance.Get();
  return ui != nullptr ? ui->source.Get() : nullptr;
}
