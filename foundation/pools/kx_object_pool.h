#pragma once
// The idle copies of one world template under one key, owned by KxObjectPoolManager. Idle copies
// are inactive children of the pool's parent in a stack (the last returned is taken first); an
// empty pool grows by one copy per take and never destroys a copy.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"

class KxObjectPool final {
 public:
  std::string keyName;
  kx::Ref<kx::GameObject> Obj;
  kx::Ref<kx::GameObject> ParentObj;
  /// The idle copies; back() is the top.
  std::vector<kx::Ref<kx::GameObject>> ObjectPool;

  /// Stores key, template and parent and makes `count` copies; `addCount` is not used.
  KxObjectPool(std::string key, kx::GameObject* obj, int count, kx::GameObject* parent,
               int addCount);
  KxObjectPool(const KxObjectPool&) = delete;
  KxObjectPool& operator=(const KxObjectPool&) = delete;

  /// Replaces the idle stack by `count` new copies (none without a template).
  void MakeObjectPool(int count);
  /// Takes the top copy (growing by one when empty): world position, local rotation unless
  /// `rotation` is 0, active, then Spawn(none, level) or, with a parent, Spawn(parent, 1).
  kx::GameObject* SpawnObject(kx::Vector3 position, float rotation, kx::Transform* parent,
                              int level);
  /// Puts `obj` back (ignored when it is idle already): inactive, at the origin, no rotation,
  /// under its origin parent, its handles ended (see PoolHandles).
  void SaveObject(kx::GameObject* obj);
  /// Whether `obj` is among the idle copies.
  bool CheckSave(const kx::GameObject* obj) const;

 private:
  void AddCopy();
};
