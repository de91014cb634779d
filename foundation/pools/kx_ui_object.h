#pragma once
// Base of pooled interface objects (the floating damage numbers). The interface pool calls Spawn
// when it hands a copy out and Save when the copy comes back.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class KxUIObject : public kx::Component {
 public:
  /// The key of the pool the copy came from; empty for an object made outside a pool.
  std::string key;
  /// Its parent while idle.
  kx::Ref<kx::Transform> originParentTr;

  /// Called when taken out; the base moves the object under `parent` when one is given.
  virtual void Spawn(kx::Transform* parent);
  /// Puts the object back under its origin parent.
  void Save();
  void SetKey(std::string name) { key = std::move(name); }
  /// Takes the object's current parent as its origin parent (the argument is not used).
  void SetOriginParent(kx::Transform* parent);
};
