/*
 * Switches the spawn points below it by zone name and compares their strongest enemies. Awake
 * gathers the points, so it has to run before the zone calls, which otherwise loop over an empty
 * list. The points do the spawning themselves; this code sets their isActive and has them show or
 * hide their enemies.
 */
#include "battle/spawn_manager.h"

#include "battle/mecha_body.h"
#include "engine/core/component_registry.h"

kx::Ref<SpawnManager> SpawnManager::instance;

KX_COMPONENT(SpawnManager);

void SpawnManager::Awake() {
  // The first manager to wake keeps the slot, and OnDestroy empties it only when it holds this
  // same one.
  if (!instance) instance = this;
  spawnPoints.clear();
  for (SpawnPoint* point : GetComponentsInChildren<SpawnPoint>()) spawnPoints.emplace_back(point);
}

void SpawnManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void SpawnManager::SyncSpawnZone(const std::string& firstZone) {
  for (const kx::Ref<SpawnPoint>& p : spawnPoints) {
    if (SpawnPoint* point = p.Get()) {
      point->isActive = false;
      point->DeactivePoint();
    }
  }
  for (const kx::Ref<SpawnPoint>& p : spawnPoints) {
    SpawnPoint* point = p.Get();
    if (point == nullptr || point->activeZoneName != firstZone) continue;
    point->isActive = true;
    point->ActivePoint();
  }
}

void SpawnManager::OpenSpawnPoint(const std::string& zoneName) {
  for (const kx::Ref<SpawnPoint>& p : spawnPoints) {
    SpawnPoint* point = p.Get();
    if (point == nullptr) continue;
    point->isActive = point->activeZoneName == zoneName;
    if (point->isActive)
      point->ActivePoint();
    else
      point->DeactivePoint();
  }
}

kx::GameObject* SpawnManager::GetHighHPTarget() {
  kx::GameObject* best = nullptr;
  float bestHP = 0;
  for (const kx::Ref<SpawnPoint>& p : spawnPoints) {
    const SpawnPoint* point = p.Get();
    if (point == nullptr || !point->isActive) continue;
    kx::GameObject* body = point->GetHighHPTarget();
    const MechaBody* mecha = body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
    // Strictly greater wins: with 300, 300 and 200 the first 300 stays, and a body at 0 is never
    // chosen.
    if (mecha == nullptr || mecha->playStatus.UseHP <= bestHP) continue;
    bestHP = mecha->playStatus.UseHP;
    best = body;
  }
  return best;
}
