/*
 * Owns the world pools by key and records which copies are out. Awake joins the category tables,
 * MakeObjectPool then builds the pools from the result, and only after that can SpawnObject find a
 * key. Each copy handed out is listed in ActiveObjects, which lets SaveAllPools bring them all
 * back.
 */
#include "foundation/pools/kx_object_pool_manager.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "foundation/pools/pool_copies.h"

kx::Ref<KxObjectPoolManager> KxObjectPoolManager::instance;

KX_COMPONENT(KxObjectPoolManager, PoolTable);

void KxObjectPoolManager::Awake() {
  if (!instance) instance = this;
  PoolCategoies.clear();
  for (KxObjectCategory* category : GetComponentsInChildren<KxObjectCategory>())
    PoolCategoies.emplace_back(category);
  // Without categories the manager's own table is used; with at least one, that table is replaced
  // by the joined ones.
  if (PoolCategoies.empty()) return;
  PoolTable.clear();
  for (const kx::Ref<KxObjectCategory>& category : PoolCategoies)
    PoolTable.insert(PoolTable.end(), category->PoolTable.begin(), category->PoolTable.end());
}

void KxObjectPoolManager::MakeObjectPool() {
  for (const ObjectInfo& info : PoolTable) {
    if (!info.Prefab) continue;
    kx::GameObject* parent = info.OriginParent ? info.OriginParent.Get() : gameObject();
    // When a key occurs twice in the table, the later entry replaces the earlier pool.
    Pools[info.KeyName] =
        std::make_unique<KxObjectPool>(info.KeyName, info.Prefab.Get(), info.Count, parent, 0);
  }
}

kx::GameObject* KxObjectPoolManager::SpawnObject(std::string key, kx::Vector3 position,
                                                 float rotation, kx::Transform* parent, int level,
                                                 float scale, bool setScale) {
  // Uses find because operator[] would add an empty pool pointer for an unknown key.
  const auto pool = Pools.find(key);
  if (pool == Pools.end()) return nullptr;
  kx::GameObject* copy = pool->second->SpawnObject(position, rotation, parent, level);
  if (copy == nullptr) return nullptr;
  // Returning a copy resets position and rotation but not scale, so a taker passing false gets the
  // scale the copy last had.
  if (setScale) copy->transform()->SetLocalScale({scale, scale, 1.0f});
  ActiveObjects[key].emplace_back(copy);
  return copy;
}

void KxObjectPoolManager::SaveObject(std::string key, kx::GameObject* obj, bool saveAll) {
  const auto pool = Pools.find(key);
  if (pool == Pools.end()) {
    kx::Debug::LogError("KxObjectPoolManager: no pool \"" + key + "\" to return an object to");
    return;
  }
  // During SaveAllPools the lists are in the hands of SaveAll, so the entry is not removed from
  // here.
  if (!saveAll) pool_copies::ForgetActive(ActiveObjects, key, obj);
  pool->second->SaveObject(obj);
}

void KxObjectPoolManager::SaveAllPools() {
  pool_copies::SaveAll(ActiveObjects, [this](const std::string& key, kx::GameObject* copy) {
    SaveObject(key, copy, true);
  });
}
