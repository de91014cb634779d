/*
 * Forwards what the machine parts ask of the stage interface to one GameUI, and dialogue requests
 * to the event listener. The GameUI sits in a kx::Ref that each override using it reads afresh and
 * tests for null, so a call without an interface falls back to a default or does nothing.
 * InstallGameUIStageLinks creates the object and gives its ownership to StageLinks.
 */
#include "stage_ui/game_ui_stage_links.h"

#include "engine/tween/tween_animation.h"
#include "stage_ui/game_event_listner.h"

namespace {

// The machine parts reach this interface through these links (they may not include this layer).
class GameUIStageLinks final : public StageLinks {
 public:
  explicit GameUIStageLinks(GameUI* ui) : ui_(ui) {}

  PlayerHPState* HealthPanel() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->playerHPState.Get() : nullptr;
  }

  bool FrameChanged() override {
    const GameUI* ui = ui_.Get();
    // Without an interface the frame counts as already changed, so a caller waiting for false does
    // not ask for a switch.
    return ui == nullptr || ui->frameChange;
  }

  void SwitchToRedFrame() override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    if (kx::GameObject* red = ui->objFrameRed.Get()) {
      red->SetActive(true);
      if (kx::TweenAnimation* tween = red->GetComponent<kx::TweenAnimation>()) {
        tween->DOKill();
        tween->DORestart();  // built anew after the kill
      }
    }
    if (kx::GameObject* black = ui->objFrameBlack.Get()) black->SetActive(false);
    // Set even when a frame object is missing, so FrameChanged reports true after the first call.
    ui->frameChange = true;
  }

  void GameFail() override {
    if (GameUI* ui = ui_.Get()) ui->GameFail();
  }

  void RaiseDialogue(const std::string& key) override {
    // Does not depend on ui_; without a listener the key is dropped.
    if (GameEventListner* events = GameEventListner::instance.Get())
      events->AddEvent(EGameEventType::Dialogue, key, 0);
  }

  kx::AudioSource* EffectSource() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->source.Get() : nullptr;
  }

 private:
  kx::Ref<GameUI> ui_;
};

}  // namespace

void InstallGameUIStageLinks(GameUI* ui) {
  StageLinks::Install(std::make_unique<GameUIStageLinks>(ui));
}
