#pragma once
// The idle copies of one interface template under one key, owned by KxUIObjectPoolManager: the
// world pool's rules (a stack, growth by one, nothing destroyed) with interface positions.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"

class KxUIObjectPool final {
 public:
  std::string keyName;
  kx::Ref<kx::GameObject> Obj;
  kx::Ref<kx::GameObject> ParentObj;
  /// The idle copies; back() is the top.
  std::vector<kx::Ref<kx::GameObject>> ObjectPool;

  /// Stores key, template and parent and makes `count` copies; `addCount` is not used.
  KxUIObjectPool(std::string key, kx::GameObject* obj, int count, kx::GameObject* parent,
                 int addCount);
  KxUIObjectPool(const KxUIObjectPool&) = delete;
  KxUIObjectPool& operator=(const KxUIObjectPool&) = delete;

  /// Replaces the idle stack by `count` new copies.
  void MakeObjectPool(int count);
  /// Takes the top copy (growing by one when empty): anchored position (x, y), local rotation
  /// unless `rotation` is 0, active, then Spawn(parent).
  kx::GameObject* SpawnObject(kx::Vector3 position, float rotation, kx::Transform* parent);
  /// Puts `obj` back (ignored when idle already): anchored (0, 0), no rotation, inactive, under
  /// its origin parent, its handles ended (see PoolHandles).
  void SaveObject(kx::GameObject* obj);
  bool CheckSave(const kx::GameObject* obj) const;

 private:
  void AddCopy();
};
