#include "battle/spawn_manager.h"

#include "engine/core/component_registry.h"

kx::Ref<SpawnManager> SpawnManager::instance;

KX_COMPONENT(SpawnManager);

void SpawnManager::Awake() {
  if (!instance) instance = this;
}

void SpawnManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void SpawnManager::SyncSpawnZone(const std::string& firstZone) {
  (void)firstZone;
}
void SpawnManager::OpenSpawnPoint(const std::string& zoneName) {
  (void)zoneName;
}
kx::GameObject* SpawnManager::GetHighHPTarget() {
  return nullptr;
}
