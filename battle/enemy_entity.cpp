#include "battle/enemy_entity.h"

#include "battle/hud_pack.h"
#include "battle/mecha_body.h"
#include "engine/core/component_registry.h"
#include "foundation/rules/util_function.h"

KX_COMPONENT(EnemyEntity, isAction, isLive, entityLevel, rewardExp, objHUD, objBody, objSteering,
             originHP, totalHP, prevHP);

void EnemyEntity::MechaHitProgress(int hitDamage) {
  const kx::GameObject* bodyObject = objBody.Get();
  MechaBody* body = bodyObject != nullptr ? bodyObject->GetComponent<MechaBody>() : nullptr;
  if (body == nullptr) return;
  const int before = prevHP;
  totalHP = prevHP = UtilFunction::TruncToInt(body->GetMechaHP());
  HUDPack* bar = objHUD ? objHUD->GetComponent<HUDPack>() : nullptr;
  if (bar == nullptr) return;
  if (prevHP != before) bar->MakeDamageText(hitDamage);
  bar->SetGage(
      UtilFunction::GetDivideValue(static_cast<float>(totalHP), static_cast<float>(originHP)));
  bar->HitEffect();
}
