/*
 * Gives enemies their shared behaviour: taking hits, the kill with its rewards, the return to the
 * pool and the steps of the state machine. A hit reads the body's health again, and when none is
 * left SaveEnemy pays out once and schedules SaveInPool. The state steps steer by placing
 * targetMarker or giving it a target, and they change state themselves when a target is seen, lost
 * or too close. isLive guards the kill against running twice, and the core's gameClear flag does
 * the same for the stage's clear.
 */
#include "battle/enemy_entity.h"

#include <cmath>
#include <string>

#include "battle/enemy_states.h"
#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/stage_interface.h"
#include "battle/weapon.h"
#include "battle/weapon_melee.h"
#include "battle/wheel.h"
#include "engine/core/angles.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/rules/util_function.h"
#include "state/state_manager.h"

KX_COMPONENT(EnemyEntity, isAction, isLive, entityLevel, rewardExp, eEnemyPersonality,
             eOriginPersonality, objSteering, objBody, targetMarker, path, searchFov, searchRange,
             chaseRange, attackRange, spawnPoint, objTarget, haveHUD, canPatrol, objHUD, originHP,
             totalHP, prevHP, mechas, totalDef, objHPBarPoint, barPointOffset, isIdle,
             patrolCircleRatio, isPatrol, idleTime, idleTimeInterval, patrolPercent,
             destroyEffectKey, objDestroyEffct, objSpawnPoint, patrolList, prevPatrolIndex,
             searchPatrolList, onePatrolFinished, isBoss, isFinalBoss, bossCode, backwaradPos,
             isMovingBackward, moveBackward_HPRate, patternWeapon, backDir);

namespace {

kx::Vector3 PositionOf(const kx::Ref<kx::GameObject>& obj) {
  return obj ? obj->transform()->position() : kx::Vector3{};
}

// An enemy without an agent counts as standing, so it can still turn toward its target.
bool Standing(const kx::NavAgent* agent) {
  return agent == nullptr || agent->velocity() == kx::Vector2::zero();
}

}  // namespace

MechaBody* EnemyEntity::Body() const {
  const kx::GameObject* body = objBody.Get();
  return body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
}

Wheel* EnemyEntity::SteeringWheel() const {
  const kx::GameObject* steering = objSteering.Get();
  return steering != nullptr ? steering->GetComponent<Wheel>() : nullptr;
}

// A result other than null also proves that objHUD is set, which lets callers use objHUD directly
// after testing Bar().
HUDPack* EnemyEntity::Bar() const {
  if (!haveHUD) return nullptr;
  const kx::GameObject* bar = objHUD.Get();
  return bar != nullptr ? bar->GetComponent<HUDPack>() : nullptr;
}

// The objects below the point become the patrol goals. The search also returns the point's own
// transform, which is skipped. A null point leaves the list empty, and patrols then circle
// spawnPoint.
void EnemyEntity::SetSpawnObject(kx::GameObject* point) {
  objSpawnPoint = point;
  patrolList.clear();
  if (point == nullptr) return;
  for (kx::Transform* t : point->GetComponentsInChildren<kx::Transform>())
    if (t->gameObject() != point) patrolList.emplace_back(t->gameObject());
}

// A fraction of the health at the last reset: 30 left of 120 gives 0.25.
float EnemyEntity::GetHpRatio() const {
  return UtilFunction::GetDivideValue(static_cast<float>(totalHP), static_cast<float>(originHP));
}

void EnemyEntity::SetHPGage() {
  if (HUDPack* bar = Bar()) bar->SetGage(GetHpRatio());
}

// --- hits and the kill ---------------------------------------------------------------------------

void EnemyEntity::MechaHitProgress(int hitDamage) {
  MechaBody* body = Body();
  if (body == nullptr) return;
  // Being hit provokes a defensive enemy for the rest of this life; Spawn puts the original
  // personality back.
  if (eEnemyPersonality == EEnemyPersonality::Defensive)
    eEnemyPersonality = EEnemyPersonality::Aggressive;
  // The body owns the real health, and hitDamage is only the number to display. The counters are
  // whole, so a hit that takes the body from 50.9 to 50.2 leaves both at 50 and shows no damage
  // text.
  const int before = prevHP;
  totalHP = prevHP = UtilFunction::TruncToInt(body->GetMechaHP());
  if (HUDPack* bar = Bar()) {
    if (prevHP != before) bar->MakeDamageText(hitDamage);
    bar->SetGage(GetHpRatio());
    bar->HitEffect();
  }
  if ((isBoss || isFinalBoss) && StageInterface::BossPanelShown())
    StageInterface::SetBossGauge(GetHpRatio());
  // Further hits on an enemy already killed stop here, so the destroy effect and the rewards come
  // once.
  if (totalHP > 0 || !isLive) return;
  SaveEnemyEffect();
  SaveEnemy();
}

// Carries out the kill: parts off, experience, then the boss or the common rewards, and last the
// delayed return to the pool. Clearing isLive before the rewards makes a repeated call return at
// once.
void EnemyEntity::SaveEnemy() {
  if (!isLive) return;
  if (kx::GameObject* body = objBody.Get()) {
    if (MechaBody* mecha = body->GetComponent<MechaBody>())
      for (const kx::Ref<Weapon>& w : mecha->weapons) {
        if (!w) continue;
        // The weapons come back with the pooled copy, so impacts still showing and targets already
        // struck are cleared here; otherwise they would carry over into the next life.
        for (WeaponMelee* melee : w->GetComponentsInChildren<WeaponMelee>(true)) {
          if (melee->objImpact) melee->objImpact->SetActive(false);
          melee->objTargets.clear();
        }
      }
    body->SetActive(false);
  }
  if (kx::GameObject* steering = objSteering.Get()) steering->SetActive(false);
  isLive = false;
  InGameCore* core = InGameCore::instance.Get();
  if (core != nullptr) core->GainExp(rewardExp);
  if (isBoss || isFinalBoss) {
    StageInterface::AddBossKill();
    if (StageInterface::BossPanelShown()) StageInterface::SetBossPanel(false);
    StateManager* state = Core::STATE();
    const kx::Scene* scene = kx::SceneManager::GetActiveScene();
    // The stage kind is the part of the scene name before the first underscore: "Stage_1_2" gives
    // "Stage". A name without one is compared whole.
    const std::string sceneName = scene != nullptr ? scene->name() : "";
    if (state != nullptr && !state->user.firstExample.firstAdventureBoosKill &&
        sceneName.substr(0, sceneName.find('_')) == "Stage") {
      state->user.firstExample.firstAdventureBoosKill = true;
      state->PushUserState("firstAdventureBoosKill", true);
    }
    // Has to follow the flag above, because BossItemDrop reads firstAdventureBoosKill: the kill
    // that sets it can already drop the one-time general piece.
    BossItemDrop();
    // A stage already cleared (by the kill count) never runs its clear flow twice.
    if (isFinalBoss && core != nullptr && !core->gameClear) {
      // Set at once, although the clear itself runs after a delay, so the other living enemies
      // leave on their next step and no later kill schedules a second clear.
      core->gameClear = true;
      Invoke(
          "GameClear", [this] { GameClear(); }, kGameClearSeconds);
    }
  } else {
    // The kill is counted before KillCountClear reads the count below, so the last kill needed
    // clears the stage by itself.
    StageInterface::AddEnemyKill();
    StageInterface::SetClearNoticeText();
    // The draw runs from 0 to 99 and half of those numbers are even, so every second common kill
    // on average rolls for a drop.
    if (kx::Random::Range(0, 100) % 2 == 0) DropItem();
    KillCountClear();
  }
  ResetEnemy();
  Invoke(
      "SaveInPool", [this] { SaveInPool(); }, kSaveInPoolSeconds);
}

void EnemyEntity::KillCountClear() {
  InGameCore* core = InGameCore::instance.Get();
  if (core == nullptr || !core->enemyKillType || core->gameClear) return;
  // With a stageKillCount of 20, the 19th kill returns here and the 20th goes on to the clear.
  if (StageInterface::EnemyKillCount() < core->stageKillCount) return;
  core->gameClear = true;
  Invoke(
      "GameClear", [this] { GameClear(); }, kGameClearSeconds);
}

void EnemyEntity::GameClear() {
  StageInterface::GameClear();
}

void EnemyEntity::SaveInPool() {
  CancelInvoke("SaveInPool");  // a kill's pending return must not follow an early one
  if (KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get())
    pools->SaveObject(key, gameObject(), false);
  // The bar is not pooled with the enemy: Spawn asks for a new one, so this one must go or it
  // would be left behind.
  if (kx::GameObject* bar = objHUD.Get()) kx::Object::Destroy(bar);
  objHUD = nullptr;
}

void EnemyEntity::SaveEnemyEffect() {
  const kx::GameObject* effect = objDestroyEffct.Get();
  const kx::GameObject* steering = objSteering.Get();
  if (effect == nullptr || steering == nullptr) return;
  kx::Object::Instantiate(effect, steering->transform()->position(),
                          steering->transform()->rotation());
}

void EnemyEntity::ResetEntity() {
  objTarget = nullptr;
  if (AI_TargetMarker* marker = targetMarker.Get()) marker->SetTargetPosition(spawnPoint);
}

// Drops the target, sends the marker home and hides the health bar. SaveInPool destroys the bar,
// so this runs before it on both ways out, the kill and the stage's clear.
void EnemyEntity::ResetEnemy() {
  ResetEntity();
  if (kx::GameObject* point = objHPBarPoint.Get())
    point->transform()->SetLocalPosition(barPointOffset);
  if (HUDPack* bar = Bar()) bar->SetHPBar(false);
}

void EnemyEntity::ActiveEenemy() {
  if (kx::GameObject* point = objHPBarPoint.Get())
    point->transform()->SetLocalPosition(barPointOffset);
  if (Bar() != nullptr) objHUD->SetActive(true);
  // A boss killed while its sector was closed brings no panel back.
  if ((isBoss || isFinalBoss) && isLive && !StageInterface::BossPanelShown())
    StageInterface::SetBossPanel(true);
}

void EnemyEntity::DeactiveEenemy() {
  if (kx::GameObject* point = objHPBarPoint.Get())
    point->transform()->SetLocalPosition(barPointOffset);
  if (Bar() != nullptr) objHUD->SetActive(false);
  if ((isBoss || isFinalBoss) && StageInterface::BossPanelShown())
    StageInterface::SetBossPanel(false);
}

// --- the state steps -----------------------------------------------------------------------------

void EnemyEntity::Searching() {
  // Radar contact is the only trigger here; the pursuit state then takes over, and the marker is
  // left alone for it.
  if (searchFov && searchFov->objTarget) {
    stateMachine.ChangeState(EnemyPursuitAndAttackState::Instance());
    return;
  }
  if (AI_TargetMarker* marker = targetMarker.Get()) marker->ClearTarget();
}

// The enemy and its marker get the same target, including none, so the agent does not follow
// something the enemy has given up.
void EnemyEntity::SetSearchTarget() {
  objTarget = searchFov ? searchFov->objTarget.Get() : nullptr;
  if (AI_TargetMarker* marker = targetMarker.Get()) marker->objTarget = objTarget;
}

void EnemyEntity::Patrol() {
  const kx::NavAgent* agent = path.Get();
  if (agent != nullptr && agent->hasPath()) {
    if (isPatrol) {
      const AI_TargetMarker* marker = targetMarker.Get();
      const kx::Vector3 goal =
          marker != nullptr ? marker->transform()->position() : PositionOf(objSteering);
      // Still on the way: neither the idle time nor a new roll starts before the wheel is within
      // kArriveDistance of the marker.
      if (kx::Vector2::Distance(PositionOf(objSteering), goal) >= kArriveDistance) return;
      isPatrol = false;
      onePatrolFinished = true;
    }
    if (idleTime > 0) {
      idleTime -= kx::Time::deltaTime();
      return;
    }
  }
  // Without a path the idle time does not count: the roll repeats until a patrol starts.
  RollPatrol();
}

void EnemyEntity::RollPatrol() {
  // patrolPercent is a fraction despite its name: at 0.3, about 30 of 100 rolls start a patrol. A
  // failed roll draws a new waiting time instead.
  if (kx::Random::Range(0.0f, 100.0f) / 100.0f < patrolPercent) {
    StartPatrol();
    return;
  }
  idleTime = kx::Random::Range(idleTimeInterval.x, idleTimeInterval.y);
}

void EnemyEntity::StartPatrol() {
  isPatrol = true;
  AI_TargetMarker* marker = targetMarker.Get();
  kx::Vector3 goal;
  // The point at prevPatrolIndex is left out of the draw: with three points and index 1, the
  // choice is between points 0 and 2. Two points or more guarantee that at least one remains, so
  // the draw has something to pick.
  if (patrolList.size() >= 2) {
    searchPatrolList.clear();
    for (std::size_t i = 0; i < patrolList.size(); ++i)
      if (static_cast<int>(i) != prevPatrolIndex) searchPatrolList.push_back(patrolList[i]);
    const int pick = kx::Random::Range(0, static_cast<int>(searchPatrolList.size()));
    goal = PositionOf(searchPatrolList[static_cast<std::size_t>(pick)]);
  } else if (patrolList.size() == 1) {
    // The first patrol goes to the point itself. Once Patrol has recorded an arrival, later goals
    // scatter around it within patrolCircleRatio, because the same goal again would give the enemy
    // nowhere to go.
    const kx::Vector3 point = PositionOf(patrolList.front());
    goal =
        onePatrolFinished
            ? kx::Vector3(kx::Vector2(point) + kx::Random::insideUnitCircle() * patrolCircleRatio)
            : point;
  } else {
    goal = kx::Vector2(spawnPoint) + kx::Random::insideUnitCircle() * patrolCircleRatio;
  }
  if (marker != nullptr) marker->SetTargetPosition(goal);
}

void EnemyEntity::ChasingAndAttack() {
  kx::GameObject* seen = searchFov ? searchFov->objTarget.Get() : nullptr;
  if (seen == nullptr) {
    stateMachine.ChangeState(EnemyBackState::Instance());
    return;
  }
  // The marker is written only when the radar's target changes; losing the target altogether sends
  // the enemy back instead.
  if (seen != objTarget.Get()) {
    objTarget = seen;
    if (AI_TargetMarker* marker = targetMarker.Get()) marker->objTarget = seen;
  }
  FacingTarget();
  // Only a weakened enemy backs off: with moveBackward_HPRate at 0.3, this begins at 30 health of
  // 100.
  if (isMovingBackward && GetHpRatio() <= moveBackward_HPRate) CheckingInterval();
}

void EnemyEntity::FacingTarget() {
  kx::GameObject* steering = objSteering.Get();
  // Turning by hand is limited to a standing enemy, so it does not interfere with the rotation
  // during a drive.
  if (!Standing(path.Get()) || steering == nullptr || !objTarget) return;
  kx::Vector3 d = PositionOf(objTarget) - steering->transform()->position();
  d.z = 0;
  // On top of the target there is no direction to face: the facing stays.
  if (d.normalized() == kx::Vector3::zero()) return;
  // Zero degrees points up and angles grow counterclockwise, hence the swapped arguments and the
  // minus: a target straight to the right, d = (1, 0), gives -90.
  const float goal = std::atan2(-d.x, d.y) * 180.0f / static_cast<float>(M_PI);
  const float now = steering->transform()->rotation();
  const float maxTurn = kFacingDegreesPerSecond * kx::Time::deltaTime();
  // DeltaAngle takes the short way round, so from 170 to -170 is a turn of 20, not -340. The clamp
  // then limits it to this step's share: with maxTurn at 3, the enemy turns by 3.
  const float turn = std::fmax(-maxTurn, std::fmin(maxTurn, kx::DeltaAngle(now, goal)));
  steering->transform()->SetRotation(now + turn);
}

void EnemyEntity::CheckingInterval() {
  if (!objTarget) return;
  // The margin of one unit makes the enemy back off only when clearly inside its range: with
  // attackRange 6, the target must be nearer than 5.
  if (kx::Vector3::Distance(PositionOf(objTarget), PositionOf(objSteering)) < attackRange - 1)
    stateMachine.ChangeState(EnemyIntervalState::Instance());
}

void EnemyEntity::SetBackwardPosition() {
  AI_TargetMarker* marker = targetMarker.Get();
  if (marker != nullptr) marker->forceMove = true;
  const kx::Vector3 target = objTarget ? PositionOf(objTarget) : PositionOf(objSteering);
  // The retreat goes straight away from the target, out to attackRange: a target at (0, 0), the
  // wheel at (2, 0) and a range of 6 give (6, 0). Without a target the direction is zero and the
  // spot is the wheel's own position, so MovingBackwardChecker ends the retreat on its first
  // check.
  backDir = (PositionOf(objSteering) - target).normalized();
  backwaradPos = target + backDir * attackRange;
  if (marker != nullptr) marker->SetTargetPosition(backwaradPos);
  if (kx::NavAgent* agent = path.Get()) agent->SearchPath();
}

void EnemyEntity::MovingBackwardChecker() {
  AI_TargetMarker* marker = targetMarker.Get();
  if (kx::Vector2::Distance(PositionOf(objSteering), backwaradPos) < kBackOffArriveDistance) {
    // Releases the forced move that SetBackwardPosition switched on, before the pursuit takes over
    // the marker again.
    if (marker != nullptr) marker->forceMove = false;
    stateMachine.ChangeState(EnemyPursuitAndAttackState::Instance());
    return;
  }
  kx::NavAgent* agent = path.Get();
  // While a path is still being computed the agent may stand without being stuck, so this test
  // comes before the standing test.
  if (agent != nullptr && agent->pathPending()) return;
  if (!Standing(agent)) return;
  // Stuck: turn the way a quarter turn in the map plane and try again.
  if (objTarget) backDir = (PositionOf(objSteering) - PositionOf(objTarget)).normalized();
  // Maps (x, y) to (-y, x), a quarter turn counterclockwise: a blocked way along (1, 0) becomes
  // (0, 1).
  backDir = kx::Vector3{-backDir.y, backDir.x, backDir.z};
  float distance = agent != nullptr ? agent->remainingDistance() : kx::NavAgent::kInfinity;
  // The agent may report an infinite remaining distance, which would put the goal at infinity, so
  // one unit is used instead.
  if (std::isinf(distance)) distance = 1;
  backwaradPos = transform()->position() + backDir * distance;
  if (marker != nullptr) marker->SetTargetPosition(backwaradPos);
  if (agent != nullptr) agent->SearchPath();
}

// Prepares the way home that BackToSpawn checks: the marker has to stand at spawnPoint, because
// the arrival is measured against the marker and not against spawnPoint itself.
void EnemyEntity::SetSpawnPosition() {
  objTarget = nullptr;
  if (AI_TargetMarker* marker = targetMarker.Get()) {
    marker->ClearTarget();
    marker->SetTargetPosition(spawnPoint);
  }
}

void EnemyEntity::BackToSpawn() {
  // The radar is checked on the way home too, so a target seen during the return starts a new
  // pursuit.
  Searching();
  const kx::GameObject* marker = targetMarker ? targetMarker->gameObject() : nullptr;
  if (marker == nullptr) return;
  if (kx::Vector3::Distance(PositionOf(objSteering), marker->transform()->position()) <
      kArriveDistance)
    stateMachine.ChangeState(EnemyIdleState::Instance());
}
