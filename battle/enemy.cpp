/*
 * Takes a pooled machine enemy from its creation through each of its lives. Awake links the parts
 * once per copy; Spawn then restores what the last life changed, and FixedUpdate steps the state
 * machine for as long as isLive holds. InitEnemy and LevelInitEnemy both end in
 * ResetPartsAndRanges, after the body and wheel have been set up, because the health counters are
 * read back from the body. Hits and the kill are handled in the base class; the one exit decided
 * here is the stage's clear, which sends a living enemy back to the pool.
 */
#include "battle/enemy.h"

#include <algorithm>
#include <string>

#include "battle/enemy_states.h"
#include "battle/fov_2d.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/stage_interface.h"
#include "battle/weapon.h"
#include "battle/wheel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/sound/audio_follower.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(Enemy, isAction, isLive, entityLevel, rewardExp, eEnemyPersonality, eOriginPersonality,
             objSteering, objBody, targetMarker, path, searchFov, searchRange, chaseRange,
             attackRange, spawnPoint, objTarget, haveHUD, canPatrol, objHUD, originHP, totalHP,
             prevHP, mechas, totalDef, objHPBarPoint, barPointOffset, isIdle, patrolCircleRatio,
             isPatrol, idleTime, idleTimeInterval, patrolPercent, destroyEffectKey, objDestroyEffct,
             objSpawnPoint, patrolList, prevPatrolIndex, searchPatrolList, onePatrolFinished,
             isBoss, isFinalBoss, bossCode, backwaradPos, isMovingBackward, moveBackward_HPRate,
             patternWeapon, backDir);

namespace {

// The effect key is appended directly, so the path has to keep its trailing separator.
constexpr const char* kDestroyEffectPath = "Prefabs\\Effect\\Not_Used\\";
constexpr const char* kDefaultDestroyEffect = "FX_Explosion";

}  // namespace

void Enemy::Awake() {
  mechas.clear();
  for (Mecha* part : GetComponentsInChildren<Mecha>(true)) mechas.emplace_back(part);
  if (objHPBarPoint && objSteering) {
    const kx::Vector3 bar = objHPBarPoint->transform()->localPosition();
    const kx::Vector3 steering = objSteering->transform()->localPosition();
    // The bar's place relative to the wheel, taken before anything moves: a bar point at (0.5, 2)
    // and a wheel at (0.5, 0.5) give (0, 1.5). Spawn and FixedUpdate add it to the wheel's
    // position, so the bar keeps this distance wherever the wheel drives.
    barPointOffset = {bar.x - steering.x, bar.y - steering.y};
  }
  if (destroyEffectKey.empty()) destroyEffectKey = kDefaultDestroyEffect;
  if (const ResourceManager* rss = Core::RSS())
    objDestroyEffct = rss->LoadGameObject(kDestroyEffectPath + destroyEffectKey);
  // The parts play their hit sound on one follower that tracks the wheel.
  kx::GameObject* sound = kx::GameObject::Create("HitSound");
  sound->transform()->SetParent(transform(), false);
  sound->AddComponent<kx::AudioSource>();
  sound->AddComponent<AudioFollower>()->SetTracker(objSteering.Get());
  for (const kx::Ref<Mecha>& part : mechas)
    if (part) part->objAudioFollwer = sound;
  if (MechaBody* body = Body()) body->rootEnemy = this;
  // The agent drives toward the marker.
  if (path && targetMarker) path->target = targetMarker->transform();
  // A hit turns a defensive enemy aggressive, so the template's value is kept here for Spawn to
  // restore.
  eOriginPersonality = eEnemyPersonality;
}

void Enemy::Spawn(kx::Transform* parent, int level) {
  KxObject::Spawn(parent, level);
  // SaveEnemy switches both objects off at the kill, so a reused copy comes back with them
  // inactive.
  if (objBody) objBody->SetActive(true);
  if (objSteering) objSteering->SetActive(true);
  eEnemyPersonality = eOriginPersonality;
  stateMachine.ChangeState(EnemyIdleState::Instance());
  // Home for this life: patrols without patrol points circle it, and the way back after a lost
  // target ends here.
  spawnPoint = transform()->position();
  // A copy back from its pool starts its patrols afresh.
  isPatrol = false;
  onePatrolFinished = false;
  InitEnemy();
  // Set once parts and health are reset, since FixedUpdate and SaveEnemy act only on a live enemy.
  // It also comes before the bar's early returns, so an enemy without a bar still runs.
  isLive = true;
  // A copy back from its pool starts without the path of its last life.
  if (path && objSteering) path->Teleport(kx::Vector2(objSteering->transform()->position()));
  if (!haveHUD) return;
  HUDManager* hud = StageInterface::HUD();
  objHUD = hud != nullptr ? hud->MakeHudPack() : nullptr;
  HUDPack* bar = Bar();
  if (bar == nullptr) return;
  bar->SetSteeringTarget(objSteering.Get());
  // The gauge takes a ratio, so 1 is full, on the same scale as GetHpRatio.
  bar->SetGage(1);
  if (objHPBarPoint && objSteering) {
    objHPBarPoint->transform()->SetLocalPosition(objSteering->transform()->localPosition() +
                                                 kx::Vector3(barPointOffset));
    bar->Following(objHPBarPoint.Get());
  }
  bar->SetLevelText(level);
  objHUD->SetActive(true);
}

void Enemy::InitEnemy() {
  MechaBody* body = Body();
  if (body != nullptr) body->SetTransformCenter(objSteering.Get());
  if (Wheel* wheel = SteeringWheel(); wheel != nullptr && body != nullptr)
    wheel->SetSpeedForAI(body->GetAddSpeed());
  ResetPartsAndRanges();
}

void Enemy::LevelInitEnemy() {
  MechaBody* body = Body();
  Wheel* wheel = SteeringWheel();
  if (body != nullptr) body->RefreshDataFromLevel(entityLevel);
  if (wheel != nullptr) wheel->RefreshDataFromLevel(entityLevel);
  // Repeated after the refresh because the speed comes from the body's data, which the new level
  // may have changed.
  if (wheel != nullptr && body != nullptr) wheel->SetSpeedForAI(body->GetAddSpeed());
  ResetPartsAndRanges();
  const ResourceManager* rss = Core::RSS();
  const GetExpInfo* row = rss != nullptr ? rss->GetEnemyExpInfo(entityLevel) : nullptr;
  if (row == nullptr) {
    kx::Debug::Log(name() + ": no experience row for enemy level " + std::to_string(entityLevel) +
                   "; the kill gives none");
    rewardExp = 0;
    return;
  }
  // The final boss flag is tested first, so an enemy with both boss flags earns finalBossExp.
  rewardExp = isFinalBoss ? row->finalBossExp : (isBoss ? row->bossExp : row->commonExp);
}

// Starts a life at full health with no target. The parts are initialised before the body's health
// is read, because that reading becomes the maximum behind GetHpRatio. Setting prevHP to the same
// number lets the first hit be compared with a correct earlier value.
void Enemy::ResetPartsAndRanges() {
  totalHP = 0;
  for (const kx::Ref<Mecha>& part : mechas)
    if (part) part->InitMecha();
  MechaBody* body = Body();
  originHP = totalHP = prevHP = body != nullptr ? UtilFunction::TruncToInt(body->GetMechaHP()) : 0;
  // The shortest sight radius wins, so at attackRange the body and all its weapons can see the
  // target: a body radius of 8 with weapons at 7 and 6 gives 6. Without a sight on the body, the
  // existing attackRange stays as the upper limit.
  if (const FOV2D* sight = objBody ? objBody->GetComponent<FOV2D>() : nullptr)
    attackRange = sight->viewRadius;
  if (body != nullptr)
    for (const kx::Ref<Weapon>& w : body->weapons)
      if (const FOV2D* sight = w ? w->GetComponentInChildren<FOV2D>(true) : nullptr)
        attackRange = std::min(attackRange, sight->viewRadius);
  if (RadarWithFOV2D* radar = searchFov.Get()) radar->objTarget = nullptr;
  if (AI_TargetMarker* marker = targetMarker.Get()) marker->ClearTarget();
}

bool Enemy::IsInVisible() const {
  const MechaBody* body = Body();
  return body != nullptr && body->IsVisible();
}

void Enemy::AllResetMaterial() {
  if (MechaBody* body = Body()) body->ResetMaterial();
  if (Wheel* wheel = SteeringWheel()) wheel->ResetMaterial();
}

float Enemy::GetBodyHPRate() const {
  const MechaBody* body = Body();
  // The maximum is tested as well as the current health to keep the division below from dividing
  // by zero. With 30 left of 120 the result is 25.
  if (body == nullptr || body->playStatus.UseHP == 0 || body->entityStatus.HP == 0) return 0;
  return body->playStatus.UseHP / static_cast<float>(body->entityStatus.HP) * 100.0f;
}

void Enemy::FixedUpdate() {
  InGameCore* core = InGameCore::instance.Get();
  kx::NavAgent* agent = path.Get();
  if (core == nullptr || !core->isInGameCoreReady) {
    // Holds the agent still until the stage is ready; the check further down releases it on the
    // first step that runs.
    if (agent != nullptr) agent->canMove = false;
    return;
  }
  // The clear removes living enemies without SaveEnemy, so they give no experience, drops or kill
  // count. The boss whose death caused the clear already has isLive false and skips this branch,
  // leaving its own delayed pool return in place.
  if (core->gameClear && isLive) {
    isLive = false;
    SaveEnemyEffect();
    ResetEnemy();
    SaveInPool();
    return;
  }
  // A killed enemy waits for its return to the pool with its parts off: nothing to steer.
  if (!isLive) return;
  if (agent != nullptr && !agent->canMove) agent->canMove = true;
  stateMachine.Update();
  HUDPack* bar = Bar();
  kx::GameObject* point = objHPBarPoint.Get();
  if (bar == nullptr || point == nullptr || !objSteering) return;
  // The wheel moves apart from the enemy's root, so the bar point is placed again in world space
  // after each state step.
  point->transform()->SetPosition(objSteering->transform()->position() +
                                  kx::Vector3(barPointOffset));
  bar->Following(point);
}
