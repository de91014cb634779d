#pragma once
// A stage button of the lobby's chapter and dungeon pages: when it is first shown it fills its
// stars from the stage's quest row and, for a chapter stage, darkens and disables itself while
// the stage is not open yet (the stage before it, or the previous chapter's last stage, not
// cleared). The page that shows it is loaded afresh after every stage.

#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class StageFillStar final : public kx::Component {
 public:
  /// The stage's scene name ("Chapter_3_7", "Stage_1_2").
  std::string key;
  /// The three filled-star marks, left to right.
  std::vector<kx::Ref<kx::GameObject>> objFillStar = std::vector<kx::Ref<kx::GameObject>>(3);
  /// The dark look of a locked stage.
  kx::Material blackMaterial;
  /// Every image under the button, collected at the first display.
  std::vector<kx::Ref<kx::Image>> images;

  /// The open rule of a chapter button: the previous stage (or the previous chapter's stage 10)
  /// cleared; stage 1 of chapter 1 is always open. Sets the look and the button's state.
  void StageOnCheck();

 protected:
  /// The first display: stars and lock.
  void Start() override;

 private:
  /// Every image dark (or back to its normal look) and the button disabled (or enabled).
  void SetLocked(bool locked);
};
