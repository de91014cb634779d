/*
 * Routes spawn and return calls by key to one KxUIObjectPool each, and records the copies that are
 * out in ActiveObjects. MakeObjectPool has to run first, since a key without a pool is logged and
 * refused. SaveAllPools sends the recorded copies back through SaveObject.
 */
#include "foundation/pools/kx_ui_object_pool_manager.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "foundation/pools/pool_copies.h"

kx::Ref<KxUIObjectPoolManager> KxUIObjectPoolManager::instance;

KX_COMPONENT(KxUIObjectPoolManager, PoolTable);

void KxUIObjectPoolManager::Awake() {
  // The first live instance keeps the role; a later one does not replace it.
  if (!instance) instance = this;
}

void KxUIObjectPoolManager::MakeObjectPool() {
  for (const ObjectInfo& info : PoolTable) {
    kx::GameObject* parent = info.Parent ? info.Parent.Get() : gameObject();
    // A repeated KeyName replaces the earlier pool, so the last row wins.
    Pools[info.KeyName] =
        std::make_unique<KxUIObjectPool>(info.KeyName, info.Prefab.Get(), info.Count, parent, 0);
  }
}

kx::GameObject* KxUIObjectPoolManager::SpawnObject(std::string key, kx::Vector3 position,
                                                   float rotation, kx::Transform* parent) {
  const auto pool = Pools.find(key);
  if (pool == Pools.end()) {
    kx::Debug::LogError("KxUIObjectPoolManager: no pool \"" + key + "\"");
    return nullptr;
  }
  kx::GameObject* copy = pool->second->SpawnObject(position, rotation, parent);
  if (copy != nullptr) ActiveObjects[key].emplace_back(copy);
  return copy;
}

void KxUIObjectPoolManager::SaveObject(std::string key, kx::GameObject* obj, bool saveAll) {
  const auto pool = Pools.find(key);
  if (pool == Pools.end()) {
    kx::Debug::LogError("KxUIObjectPoolManager: no pool \"" + key + "\" to return an object to");
    return;
  }
  // With saveAll set, pool_copies::SaveAll is walking these lists and clears them itself.
  if (!saveAll) pool_copies::ForgetActive(ActiveObjects, key, obj);
  pool->second->SaveObject(obj);
}

void KxUIObjectPoolManager::SaveAllPools() {
  pool_copies::SaveAll(ActiveObjects, [this](const std::string& key, kx::GameObject* copy) {
    SaveObject(key, copy, true);
  });
}
