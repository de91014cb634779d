/*
 * Turns a hit on the player's body into what the player sees and, at zero health, into the end of
 * the stage. MechaHitProgress compares the body's current health with prevHP, so it has to run
 * after the damage was taken off. A missing bar, panel or effect skips its own step and the rest
 * still runs.
 */
#include "battle/player_entity.h"

#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "engine/core/transform.h"
#include "foundation/rules/util_function.h"

Mecha* PlayerEntity::BodyPart() const {
  const kx::GameObject* body = objBody.Get();
  return body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
}

void PlayerEntity::MechaHitProgress() {
  Mecha* body = BodyPart();
  if (body == nullptr) return;
  // Truncated health decides everything below: from prevHP 120, health 87.4 becomes 87 and shows
  // 33, while 0.6 becomes 0 and destroys the machine.
  const int hp = UtilFunction::TruncToInt(body->GetMechaHP());
  const int shown = prevHP - hp;
  totalHP = prevHP = hp;
  if (kx::GameObject* bar = objHUD.Get())
    if (HUDPack* pack = bar->GetComponent<HUDPack>()) pack->MakeDamageText(shown);
  if (PlayerHPState* panel = StageInterface::HealthPanel()) panel->CalcBodyHPState();
  if (!StageInterface::FrameChanged() && body->GetMechaHPRate() <= kLowHealthRate)
    StageInterface::SwitchToRedFrame();
  if (totalHP <= 0) {
    if (kx::GameObject* effect = objDestroyEffct.Get())
      kx::Object::Instantiate(effect, body->transform()->position(), body->transform()->rotation());
    DestroyPlayer();
  }
}

void PlayerEntity::DestroyPlayer() {
  InGameCore* core = InGameCore::instance.Get();
  if (core != nullptr) {
    // Once the stage has ended, a late hit must not run the fail flow again.
    if (core->gameEnd) return;
    core->GameEnd();
  }
  StageInterface::GameFail();
  if (kx::GameObject* body = objBody.Get()) body->SetActive(false);
  if (kx::GameObject* wheel = objWheel.Get()) wheel->SetActive(false);
}

void PlayerEntity::TimeOverDestroyPlayer() {
  if (kx::GameObject* body = objBody.Get()) body->SetActive(false);
  if (kx::GameObject* wheel = objWheel.Get()) wheel->SetActive(false);
}
