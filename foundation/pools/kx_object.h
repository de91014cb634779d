#pragma once
// Base of pooled world objects (enemies, projectiles, tracers, effects). The pool calls Spawn
// when it hands a copy out and Save when the copy comes back.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class KxObject : public kx::Component {
 public:
  /// The key of the pool the copy came from; empty for an object made outside a pool.
  std::string key;
  /// Its parent while idle.
  kx::Ref<kx::Transform> originParentTr;

  /// Called when taken out. The base moves the object under `parent` when one is given;
  /// `level` is for subclasses (enemies take their level).
  virtual void Spawn(kx::Transform* parent, int level);
  /// Puts the object back under its origin parent.
  void Save();
  /// Returns the object to the world pool of its key, or destroys it when it was made outside a
  /// pool (or no pool manager is left).
  void ReturnToPool();
  void SetKey(std::string name) { key = std::move(name); }
  /// Takes the object's current parent as its origin parent (the argument is not used).
  void SetOriginParent(kx::Transform* parent);
};
