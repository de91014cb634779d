/*
 * Answers what an object's groups add up to by walking from it to the top of its tree. The three
 * queries share WalkGroups and differ in their visitor: alpha multiplies along the whole walk,
 * while the two switches end it at the first group that is off. OnEnable and OnDisable keep the
 * count that lets the walk be skipped.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/live_count.h"

namespace kx {

KX_COMPONENT(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups);

namespace {

/// Calls `visit` for each counting group from `object` up; stops when it returns false or at a
/// group that ignores its parents.
template <class F>
void WalkGroups(const GameObject& object, F visit) {
  // Without enabled groups the callers keep their starting values, 1 or true.
  if (LiveCount<CanvasGroup>() == 0) return;
  for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!visit(*g)) return;
      // Only noted here, so other groups on the same object still count before the parents are cut
      // off.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::OnEnable() {
  ++LiveCount<CanvasGroup>();
}

void CanvasGroup::OnDisable() {
  --LiveCount<CanvasGroup>();
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1.0f;
  WalkGroups(object, [&a](const CanvasGroup& g) {
    // Clamped per group, so an alpha of 2 cannot make up for a parent at 0.5.
    a *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  WalkGroups(object, [&allowed](const CanvasGroup& g) {
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool blocks = true;
  WalkGroups(object, [&blocks](const CanvasGroup& g) {
    blocks = g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace kx
