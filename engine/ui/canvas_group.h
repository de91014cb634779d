#pragma once
// Fades and switches a whole subtree: the alphas of the groups on an object and its parents
// multiply, and any of them switching off `interactable` or `blocksRaycasts` switches it off for
// the subtree. `ignoreParentGroups` stops the walk at this group. Only enabled groups on active
// objects count.

#include "engine/core/component.h"

namespace kx {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// The product of the alphas of the groups on `object` and above it (1 without groups).
  static float AlphaOf(const GameObject& object);
  /// False when a group on `object` or above switches interaction off.
  static bool AllowsInteraction(const GameObject& object);
  /// False when a group on `object` or above lets touches pass through.
  static bool BlocksRaycasts(const GameObject& object);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kx
