/*
 * Moves a pooled interface object between the parent it is shown under and the one remembered for
 * idle time.
 */
#include "foundation/pools/kx_ui_object.h"

#include "engine/core/game_object.h"

void KxUIObject::Spawn(kx::Transform* parent) {
  if (parent != nullptr) transform()->SetParent(parent);
}

void KxUIObject::Save() {
  transform()->SetParent(originParentTr.Get());
}

void KxUIObject::SetOriginParent(kx::Transform* /*parent*/) {
  originParentTr = transform()->parent();
}
