#pragma once
// A floating number ("+" or "-" and a whole number) the equipment pages place next to the
// machine's total combat power when it changes. Each change clones a new one from the lobby's
// objNumPlus (a rise) or objNumMinus (a fall) template under the total's text; it lives until the
// end of its longest animation, which calls SelfDestroy.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text.h"

class NumText final : public kx::Component {
 public:
  /// The animated effects of the object and of all its children, gathered when it is created.
  std::vector<kx::Ref<kx::TweenAnimation>> dOTweenAnimations;
  kx::Ref<kx::Text> uiNum;

  /// Restarts every gathered effect from its beginning, then shows `text`.
  void SetText(std::string text);
  /// Destroys the number's object. Bound to the end of the longest of its effects; no code calls
  /// it otherwise.
  void SelfDestroy();

  /// The pages' one way to show a change of the total: clones LobbyUI.objNumPlus (a rise) or
  /// objNumMinus (a fall) under `parent` and shows "+N" or "-N", N the size of `change` in plain
  /// decimal. Null, making nothing, for a change of 0, no lobby, no template or no parent.
  static NumText* ShowChange(kx::Transform* parent, int change);

 protected:
  void Awake() override;
};
