/*
 * Plays the dash particles on the player's machine and removes them afterwards. DashRoutine
 * follows the target frame by frame, then ends the zoom, stops the particles and destroys the
 * object one frame later.
 */
#include "battle/dash.h"

#include "battle/in_game_core.h"
#include "battle/player.h"
#include "battle/skill_effects.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

KX_COMPONENT(Dash, objTarget, timer);

void Dash::Awake() {
  pss = SkillEffects::CollectStopped(*this);
}

void Dash::SetDash(kx::GameObject* target, float scale) {
  objTarget = target;
  for (const kx::Ref<kx::ParticleSystem>& ps : pss)
    if (ps) ps->transform()->SetLocalScale({scale, scale, scale});
  StartRoutine(DashRoutine());
}

kx::Routine Dash::DashRoutine() {
  SkillEffects::Play(pss);
  while (true) {
    const kx::GameObject* target = objTarget.Get();
    const Player* player = target != nullptr ? target->GetComponentInParent<Player>() : nullptr;
    // A lost target or player ends the effect too, so the zoom is still released. forceMove has to
    // be on by the first check, or the effect ends at once.
    if (player == nullptr || !player->forceMove) break;
    SkillEffects::MoveOnto(*this, objTarget);
    co_await kx::NextFrame{};
  }
  if (InGameCore* core = InGameCore::instance.Get()) core->EndZoomAction();
  SkillEffects::Stop(pss);
  co_await kx::NextFrame{};
  kx::Object::Destroy(gameObject());
}
