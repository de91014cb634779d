#pragma once
// The keyed pools of world objects of a stage scene (one instance). The stage controller calls
// MakeObjectPool once; takers call SpawnObject with a key and the copy goes back with
// SaveObject(copy's key, copy, false).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "foundation/pools/kx_object_category.h"
#include "foundation/pools/kx_object_pool.h"
#include "foundation/pools/object_info.h"

class KxObjectPoolManager final : public kx::Component {
 public:
  /// Taken when created if empty (a destroyed manager counts as empty).
  static kx::Ref<KxObjectPoolManager> instance;

  /// The active categories on this object and its descendants, found when created.
  std::vector<kx::Ref<KxObjectCategory>> PoolCategoies;
  /// Every category's table joined in order (kept as set when there is no category).
  std::vector<ObjectInfo> PoolTable;
  std::unordered_map<std::string, std::unique_ptr<KxObjectPool>> Pools;
  /// Per key, the copies taken out and not yet returned.
  std::unordered_map<std::string, std::vector<kx::Ref<kx::GameObject>>> ActiveObjects;

  /// Builds one pool per table entry that has a template.
  void MakeObjectPool();
  /// A copy from the pool `key` (null, taking nothing, for an unknown key); with `setScale` its
  /// local scale becomes (scale, scale, 1).
  kx::GameObject* SpawnObject(std::string key, kx::Vector3 position, float rotation,
                              kx::Transform* parent, int level, float scale, bool setScale);
  /// Returns `obj` to the pool `key`; unless `saveAll` it leaves ActiveObjects[key]. An unknown
  /// key is logged and ignored.
  void SaveObject(std::string key, kx::GameObject* obj, bool saveAll);
  /// Returns every copy that is out.
  void SaveAllPools();
  bool isInPool(const std::string& key) const { return Pools.count(key) > 0; }

 protected:
  void Awake() override;
};
