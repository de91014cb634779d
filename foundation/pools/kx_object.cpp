/*
 * Moves a pooled object between its user's parent and its idle parent; ReturnToPool goes through
 * the manager, whose pool calls Save.
 */
#include "foundation/pools/kx_object.h"

#include "engine/core/game_object.h"
#include "foundation/pools/kx_object_pool_manager.h"

void KxObject::Spawn(kx::Transform* parent, int /*level*/) {
  if (parent != nullptr) transform()->SetParent(parent);
}

void KxObject::Save() {
  transform()->SetParent(originParentTr.Get());
}

void KxObject::SetOriginParent(kx::Transform* /*parent*/) {
  // Has to run while the object still sits under its idle parent, before Spawn moves it.
  originParentTr = transform()->parent();
}

void KxObject::ReturnToPool() {
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  if (!key.empty() && pools != nullptr)
    pools->SaveObject(key, gameObject(), false);
  else
    kx::Object::Destroy(gameObject());
}
