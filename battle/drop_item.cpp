/*
 * Runs a pick-up from its drop to its collection or expiry. Awake chooses the tween whose end
 * destroys it, FixedUpdate counts down and fades it, and a touch by the player's body credits it
 * through Collect. isAction ties these together: it limits the credit to one touch and lets the
 * chosen tween destroy the object. The countdown goes on after collection, so whichever ends first
 * removes the pick-up.
 */
#include "battle/drop_item.h"

#include <algorithm>

#include "battle/e_owner.h"
#include "battle/mecha_body.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "state/state_manager.h"

KX_COMPONENT(DropItem, eDropItemType, item, anims, itemSprite, itemGlow, isAction, nut, upstone,
             isBossItem, lifeTime);

namespace {

void SetAlpha(kx::SpriteRenderer* sprite, float alpha) {
  if (sprite != nullptr) sprite->color.a = alpha;
}

float LoopedLength(const kx::TweenAnimation& anim) {
  return anim.delay + anim.duration * static_cast<float>(std::max(anim.loops, 1));
}

}  // namespace

std::string DropItem::SceneKind() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return "";
  const std::string& scene = state->currentPlayScene;
  // With no "_" in the name, find returns npos and substr gives the whole name.
  return scene.substr(0, scene.find('_'));
}

void DropItem::Awake() {
  anims.clear();
  for (kx::TweenAnimation* anim : gameObject()->GetComponentsInChildren<kx::TweenAnimation>(true))
    anims.emplace_back(anim);
  // The pick-up goes when the longest of its collection tweens ends; a tween looping for ever
  // never ends, so it never decides.
  kx::TweenAnimation* last = nullptr;
  // The strict comparison keeps the first of equally long tweens.
  for (const kx::Ref<kx::TweenAnimation>& anim : anims)
    if (anim->loops >= 0 && (last == nullptr || LoopedLength(*anim) > LoopedLength(*last)))
      last = anim.Get();
  if (last != nullptr) {
    kx::Ref<DropItem> self = this;
    last->onComplete = [self] {
      // The tween may also end before anyone has touched the pick-up; isAction keeps it on the map
      // then.
      if (self && self->isAction) self->DestroyItem();
    };
  }
}

void DropItem::SetInvenItem(const InvenItem& info) {
  item.itemcode = info.itemcode;
  item.exp = info.exp;
  item.parts = info.parts;
  item.level = info.level;
}

void DropItem::DestroyItem() {
  kx::Object::Destroy(gameObject());
}

void DropItem::FixedUpdate() {
  // Checked before the subtraction, so the object goes on the step after its life drops below
  // zero.
  if (lifeTime < 0) {
    DestroyItem();
    return;
  }
  lifeTime -= kx::Time::fixedDeltaTime();
  if (lifeTime <= kFadeSeconds) {
    // With 1.5 seconds left alpha is 0.5; the clamp covers the last step, where lifeTime can be
    // negative.
    const float alpha = std::max(0.0f, lifeTime / kFadeSeconds);
    SetAlpha(itemSprite.Get(), alpha);
    SetAlpha(itemGlow.Get(), alpha);
  }
}

void DropItem::OnTriggerEnter2D(kx::Collider2D* other) {
  if (other == nullptr) return;
  MechaBody* body = other->gameObject()->GetComponent<MechaBody>();
  // Only the player collects; the layer table keeps enemy bodies off pick-ups as well.
  if (body == nullptr || body->eOwner != EOwner::Player || StageInterface::ClearShown()) return;
  // Doubled at every touch; only the first one credits, so the stones count doubled once.
  if (SceneKind() == "Stage") upstone *= 2;
  if (isAction) return;
  // Set before the tweens restart, because their end callback destroys the object only when it is
  // set.
  isAction = true;
  for (const kx::Ref<kx::TweenAnimation>& anim : anims)
    if (anim) anim->DORestart();
  Collect(body);
}

void DropItem::Collect(MechaBody* toucher) {
  // The player's body as the health panel knows it; the toucher is that body in every stage.
  MechaBody* player = toucher;
  if (const PlayerHPState* panel = StageInterface::HealthPanel())
    if (panel->objBody)
      if (MechaBody* linked = panel->objBody->GetComponent<MechaBody>()) player = linked;
  switch (eDropItemType) {
    case EDropItemType::WeaponItem:
      // A weapon gives both a drone for this run and a piece for the gains.
      player->CreateDrone(item.itemcode, item.level);
      AddPieceToGains();
      break;
    case EDropItemType::Nut:
      // The bonus is applied before truncation: 15 nuts at a getMoney of 1.25 make 18.75, credited
      // as 18.
      StageInterface::GainNut(
          UtilFunction::TruncToInt(static_cast<float>(nut) * player->levelUpData.getMoney));
      break;
    case EDropItemType::Upstone_KMD:
      StageInterface::GainUpstone("KMD", upstone);
      break;
    case EDropItemType::Upstone_288:
      StageInterface::GainUpstone("288", upstone);
      break;
    case EDropItemType::Upstone_IMT:
      StageInterface::GainUpstone("IMT", upstone);
      break;
    case EDropItemType::Upstone_SVH:
      StageInterface::GainUpstone("SVH", upstone);
      break;
    case EDropItemType::BodyItem:
    case EDropItemType::WheelItem:
    case EDropItemType::General:
      AddPieceToGains();
      // Only body, wheel and general pieces reach this announcement; a weapon piece does not.
      if (isBossItem) StageInterface::OpenBossItemPop(item);
      break;
    case EDropItemType::None:
      break;
  }
}

void DropItem::AddPieceToGains() const {
  // Only the code and piece count are passed on; exp and level stay behind.
  StageInterface::GainPiece(item.itemcode, item.parts);
}
