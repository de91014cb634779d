/*
 * Keeps the slots of one spawn point filled with enemies while its zone is open. FixedUpdate
 * counts respawn timers, frees slots whose enemy is gone and starts SpawnRoutine for the due ones;
 * the routine plays an effect, waits for it, draws a key by weight and links the spawned object to
 * the slot. The living check, ActivePoint, DeactivePoint and GetHighHPTarget later read that link.
 * Awake must total the weights before a draw, and StageRunning gates both the step and the end of
 * the wait.
 */
#include "battle/spawn_point.h"

#include "battle/enemy.h"
#include "battle/game_event_links.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/relative_spawn_point.h"
#include "battle/stage_interface.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(SpawnPoint, spawnerInfos, spawnKeyInfos, fov2d, spawnKeyPercentTotal, percentRatio,
             activeZoneName, delayTime, notFovCheck, isActive, isBossLink, objObstacle,
             obstacleCheck);

namespace {

/// A countdown summed from float physics steps may miss its mark by this much (seconds).
constexpr float kTimerSlack = 1e-3f;

Enemy* EnemyOf(const kx::Ref<kx::GameObject>& obj) {
  return obj ? obj->GetComponent<Enemy>() : nullptr;
}

}  // namespace

bool SpawnPoint::StageRunning() {
  const InGameCore* core = InGameCore::instance.Get();
  return core != nullptr && core->isInGameCoreReady && !core->gameClear;
}

void SpawnPoint::Awake() {
  spawnKeyPercentTotal = 0;
  for (const SpawnKeyInfo& info : spawnKeyInfos) spawnKeyPercentTotal += info.percent;
  // Scales a 0 to 100 draw to the real total: weights 50 and 150 add up to 200, giving 2. Weights
  // changed after waking need this worked out anew.
  percentRatio = spawnKeyPercentTotal / 100.0f;
}

void SpawnPoint::FixedUpdate() {
  if (!StageRunning()) return;
  const float dt = kx::Time::deltaTime();
  // The slot's own flag, not the link, starts the timer: a copy already back in its pool reads
  // empty before this point's living check has freed the slot.
  for (SpawnerInfo& slot : spawnerInfos) {
    if (!slot.canRecycle || slot.isLinked) continue;
    slot.addTimer += dt;
    if (slot.addTimer >= slot.spawnTimer - kTimerSlack) {
      slot.addTimer = 0;
      slot.canActive = true;
    }
  }
  // The timers above run in closed zones too, so a slot can be due the moment its zone opens.
  if (!isActive) return;
  for (SpawnerInfo& slot : spawnerInfos) {
    if (!slot.isLinked) continue;
    const Enemy* enemy = EnemyOf(slot.objLinkedObject);
    if (enemy != nullptr && enemy->isLive) continue;
    slot.isLinked = false;
    slot.objLinkedObject = nullptr;
  }
  if (!notFovCheck && !(fov2d && fov2d->isTargetInside)) return;
  if (!obstacleCheck) {
    if (kx::GameObject* obstacle = objObstacle.Get()) obstacle->SetActive(true);
    obstacleCheck = true;
  }
  // Counts down only in steps that pass the view check, and the step that reaches zero still
  // returns, so spawning starts one step later.
  if (delayTime > 0) {
    delayTime -= dt;
    return;
  }
  for (std::size_t i = 0; i < spawnerInfos.size(); ++i) {
    SpawnerInfo& slot = spawnerInfos[i];
    if (slot.isFirst) {
      slot.isUsed = true;
      StartRoutine(SpawnRoutine(i));
      // SpawnRoutine tests isFirst before its first wait, so the flag falls after the start;
      // cleared earlier, it would lose the dialogue event. canActive falls too, or a timer that
      // ran out before the first spawn would start a second routine on the next step.
      spawnerInfos[i].isFirst = false;
      spawnerInfos[i].canActive = false;
    } else if (slot.canActive) {
      StartRoutine(SpawnRoutine(i));
      spawnerInfos[i].canActive = false;
    }
  }
}

// Returns the seconds the caller should wait, so the enemy appears as the particles end; without
// an effect or a particle system that is 0.
float SpawnPoint::PlayRespawnEffect(kx::Vector3 at) {
  const ResourceManager* rss = Core::RSS();
  const kx::Ref<kx::GameObject> effect =
      rss != nullptr ? rss->GetRSSObject(kRespawnEffect) : nullptr;
  if (!effect) return 0;
  kx::GameObject* made = kx::Object::Instantiate(effect.Get(), at, 0.0f);
  const kx::ParticleSystem* ps =
      made != nullptr ? made->GetComponent<kx::ParticleSystem>() : nullptr;
  const float seconds = ps != nullptr ? ps->main.startLifetimeMultiplier : 0.0f;
  // The effect ends by itself once its particles have lived.
  if (made != nullptr) kx::Object::Destroy(made, seconds);
  return seconds;
}

kx::GameObject* SpawnPoint::SpawnAt(const std::string& key, kx::GameObject* point, int level) {
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  kx::GameObject* obj =
      pools != nullptr && point != nullptr
          ? pools->SpawnObject(key, point->transform()->position(), point->transform()->rotation(),
                               nullptr, level, 1, false)
          : nullptr;
  if (obj == nullptr) {
    kx::Debug::Log("SpawnPoint: no pool gives \"" + key + "\"; nothing spawned");
    return nullptr;
  }
  if (Enemy* enemy = obj->GetComponent<Enemy>()) {
    enemy->entityLevel = level;
    enemy->LevelInitEnemy();
    enemy->SetSpawnObject(point);
    enemy->AllResetMaterial();
  }
  return obj;
}

kx::Routine SpawnPoint::SpawnRoutine(std::size_t slot) {
  {
    // The inner scope ends this reference before the first wait; afterwards the slot is looked up
    // again by index, as the vector may have changed meanwhile.
    const SpawnerInfo& info = spawnerInfos[slot];
    if (info.hasEvent && info.isFirst) GameEventLinks::Current().AddDialogueEvent(info.eventKey);
    // These two keys end the routine before the effect, so the slot raises at most its event and
    // stays unlinked.
    if (info.eventKey == "ControllerTutorial" || info.eventKey == "TutorialScene_Start") co_return;
  }
  const kx::Ref<kx::GameObject> point = spawnerInfos[slot].objPoint;
  const float wait = PlayRespawnEffect(point ? point->transform()->position() : kx::Vector3{});
  co_await kx::WaitSeconds{wait};
  if (!StageRunning()) co_return;  // cleared meanwhile: everything stops
  const float r = kx::Random::Range(0.0f, 1000.0f);
  // r / 10 lies in 0 to 100: with ratio 2, r = 600 gives 60 * 2 = 120, past a first weight of 50
  // and inside a second of 150, so index 1.
  const int index = GetIntervalIndex(r / 10.0f * percentRatio);
  // No keys, an empty key or a key no pool knows: nothing spawns and the slot stays unlinked, so
  // its respawn timer runs again.
  if (!spawnKeyInfos.empty() && !spawnKeyInfos[static_cast<std::size_t>(index)].spawnKey.empty()) {
    const SpawnKeyInfo key = spawnKeyInfos[static_cast<std::size_t>(index)];
    SpawnerInfo& info = spawnerInfos[slot];
    if (kx::GameObject* obj = SpawnAt(key.spawnKey, point.Get(), info.level)) {
      info.objLinkedObject = obj;
      if (key.isRelativeSpwaner && key.objRelativeSpawner) {
        key.objRelativeSpawner->SetActive(true);
        if (auto* relative = key.objRelativeSpawner->GetComponent<RelativeSpawnPoint>())
          relative->LinkGameObject(obj);
      }
      if (const Enemy* enemy = obj->GetComponent<Enemy>()) ShowBossBanner(*enemy);
      info.isLinked = true;
    }
  }
  co_await kx::NextFrame{};
}

void SpawnPoint::ShowBossBanner(const Enemy& enemy) const {
  if (!(enemy.isBoss || enemy.isFinalBoss) || enemy.bossCode.empty()) return;
  StageInterface::ViewBossWarning();
  const ResourceManager* rss = Core::RSS();
  const BossNameData* names = rss != nullptr ? rss->GetBossNameData(enemy.bossCode) : nullptr;
  if (names != nullptr && !names->names.empty())
    StageInterface::SetBossName(names->names.front());
  else
    kx::Debug::Log("SpawnPoint: no boss name for \"" + enemy.bossCode + "\"");
  StageInterface::SetBossGauge(enemy.GetHpRatio());
  StageInterface::SetBossPanel(true);
}

int SpawnPoint::GetIntervalIndex(float rand) const {
  float sum = 0;
  for (std::size_t i = 0; i < spawnKeyInfos.size(); ++i) {
    sum += spawnKeyInfos[i].percent;
    // The test is strict: with weights 50 and 150, a draw of 50 gives index 1, and a draw of 200
    // matches nothing and falls back to 0. An empty list gives 0 as well, so the caller checks for
    // that before indexing.
    if (sum > rand) return static_cast<int>(i);
  }
  return 0;
}

void SpawnPoint::ActivePoint() {
  for (SpawnerInfo& slot : spawnerInfos) {
    if (!slot.isLinked) continue;
    kx::GameObject* obj = slot.objLinkedObject.Get();
    if (obj == nullptr) continue;  // back in its pool: the copy may serve another point now
    obj->SetActive(true);
    if (Enemy* enemy = obj->GetComponent<Enemy>()) enemy->ActiveEenemy();
  }
}

void SpawnPoint::DeactivePoint() {
  for (SpawnerInfo& slot : spawnerInfos) {
    if (!slot.isLinked) continue;
    kx::GameObject* obj = slot.objLinkedObject.Get();
    if (obj == nullptr) continue;
    // Told before its object is switched off, the reverse of ActivePoint's order; the link stays,
    // so the same enemy can come back when the zone reopens.
    if (Enemy* enemy = obj->GetComponent<Enemy>()) enemy->DeactiveEenemy();
    obj->SetActive(false);
  }
}

kx::GameObject* SpawnPoint::GetHighHPTarget() const {
  kx::GameObject* best = nullptr;
  float bestHP = 0;
  for (const SpawnerInfo& slot : spawnerInfos) {
    const Enemy* enemy = EnemyOf(slot.objLinkedObject);
    if (enemy == nullptr || !enemy->IsInVisible()) continue;
    const MechaBody* body = enemy->objBody ? enemy->objBody->GetComponent<MechaBody>() : nullptr;
    if (body == nullptr || body->playStatus.UseHP <= bestHP) continue;
    bestHP = body->playStatus.UseHP;
    // The body object is returned, not the enemy that owns it, because SpawnManager reads
    // MechaBody from the result.
    best = enemy->objBody.Get();
  }
  return best;
}
