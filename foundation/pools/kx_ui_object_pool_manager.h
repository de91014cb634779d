#pragma once
// The keyed pools of interface objects of a stage scene (one instance): the floating damage
// numbers. Its table is set in the scene; MakeObjectPool builds a pool for every entry.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "foundation/pools/kx_ui_object_pool.h"

class KxUIObjectPoolManager final : public kx::Component {
 public:
  struct ObjectInfo {
    std::string KeyName;
    kx::Ref<kx::GameObject> Prefab;
    /// Parent of the idle copies; empty: the manager's own object.
    kx::Ref<kx::GameObject> Parent;
    std::int32_t Count = 0;
  };

  static kx::Ref<KxUIObjectPoolManager> instance;

  std::vector<ObjectInfo> PoolTable;
  std::unordered_map<std::string, std::unique_ptr<KxUIObjectPool>> Pools;
  std::unordered_map<std::string, std::vector<kx::Ref<kx::GameObject>>> ActiveObjects;

  /// One pool per table entry.
  void MakeObjectPool();
  /// A copy from the pool `key`; an unknown key is logged and gives null.
  kx::GameObject* SpawnObject(std::string key, kx::Vector3 position, float rotation,
                              kx::Transform* parent);
  /// Returns `obj` to the pool `key`; unless `saveAll` it leaves ActiveObjects[key].
  void SaveObject(std::string key, kx::GameObject* obj, bool saveAll);
  void SaveAllPools();

 protected:
  void Awake() override;
};
KX_STRUCT(KxUIObjectPoolManager::ObjectInfo, KeyName, Prefab, Parent, Count);
