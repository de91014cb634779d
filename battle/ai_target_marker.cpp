/*
 * Copies the target's position onto the marker.
 */
#include "battle/ai_target_marker.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

KX_COMPONENT(AI_TargetMarker, objTarget, forceMove);

// Unless forceMove is set, the next FixedUpdate with a target overwrites this.
void AI_TargetMarker::SetTargetPosition(kx::Vector3 pos) {
  transform()->SetPosition(pos);
}

void AI_TargetMarker::FixedUpdate() {
  if (forceMove) return;
  if (const kx::GameObject* target = objTarget.Get())
    transform()->SetPosition(target->transform()->position());
}
