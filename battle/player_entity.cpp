#include "battle/player_entity.h"

#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/player_hp_state.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_animation.h"
#include "foundation/util_function.h"
#include "stage_ui/game_ui.h"

Mecha* PlayerEntity::BodyPart() const {
  const kx::GameObject* body = objBody.Get();
  return body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
}

void PlayerEntity::MechaHitProgress() {
  Mecha* body = BodyPart();
  if (body == nullptr) return;
  const int hp = UtilFunction::TruncToInt(body->GetMechaHP());
  const int shown = prevHP - hp;
  totalHP = prevHP = hp;
  if (kx::GameObject* bar = objHUD.Get())
    if (HUDPack* pack = bar->GetComponent<HUDPack>()) pack->MakeDamageText(shown);
  GameUI* ui = GameUI::instance.Get();
  if (ui != nullptr) {
    if (PlayerHPState* panel = ui->playerHPState.Get()) panel->CalcBodyHPState();
    if (!ui->frameChange && body->GetMechaHPRate() <= kLowHealthRate) {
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
  }
  if (totalHP <= 0) {
    if (kx::GameObject* effect = objDestroyEffct.Get())
      kx::Object::Instantiate(effect, body->transform()->position(), body->transform()->rotation());
    DestroyPlayer();
  }
}

void PlayerEntity::DestroyPlayer() {
  InGameCore* core = InGameCore::instance.Get();
  if (core != nullptr) {
    if (core->gameEnd) return;
    core->GameEnd();
  }
  if (GameUI* ui = GameUI::instance.Get()) ui->GameFail();
  if (kx::GameObject* body = objBody.Get()) body->SetActive(false);
  if (kx::GameObject* wheel = objWheel.Get()) wheel->SetActive(false);
}

void PlayerEntity::TimeOverDestroyPlayer() {
  if (kx::GameObject* body = objBody.Get()) body->SetActive(false);
  if (kx::GameObject* wheel = objWheel.Get()) wheel->SetActive(false);
}
