/*
 * Refills one slot gauge in a routine that clears the panel's flag for that slot when the fill
 * completes.
 */
#include "battle/weapon_gage_linker.h"

#include "battle/player_hp_state.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

KX_COMPONENT(WeaponGageLinker, key);

void WeaponGageLinker::Start() {
  parent = gameObject()->GetComponentInParent<PlayerHPState>();
}

void WeaponGageLinker::UpGage() {
  // A second call restarts the fill, so two routines never colour the same image at once.
  StopRoutine(refill_);
  refill_ = StartRoutine(UpGageRoutine());
}

kx::Routine WeaponGageLinker::UpGageRoutine() {
  co_await PlayerHPState::RefillGauge(gameObject()->GetComponent<kx::Image>());
  if (!parent) parent = gameObject()->GetComponentInParent<PlayerHPState>();
  if (parent) parent->gageCheck[key] = false;
}

void WeaponGageLinker::StopGage() {
  // A refill stopped midway never reaches the line that clears gageCheck[key].
  StopRoutine(refill_);
  refill_ = {};
  if (auto* image = gameObject()->GetComponent<kx::Image>()) image->color = kx::Color::white();
}
