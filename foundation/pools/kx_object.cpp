#include "foundation/pools/kx_object.h"

#include "engine/core/game_object.h"

void KxObject::Spawn(kx::Transform* parent, int /*level*/) {
  if (parent != nullptr) transform()->SetParent(parent);
}

void KxObject::Save() {
  transform()->SetParent(originParentTr.Get());
}

void KxObject::SetOriginParent(kx::Transform* /*parent*/) {
  originParentTr = transform()->parent();
}
