#pragma once
// The chapter page's swipe reader: a horizontal swipe of more than 200 pixels slides to the next
// (leftwards) or previous (rightwards) chapter. It reads only while the lobby tutorial overlay
// is hidden; the chapter page disables it while the stage pop-up is open.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

class ChapterPage;

class SwipeInput final : public kx::Component {
 public:
  /// The lobby tutorial overlay.
  kx::Ref<kx::GameObject> objTuto;
  kx::Ref<ChapterPage> chapterPage;
  /// Screen pixels where the first touch began and where it ended, and their difference.
  kx::Vector2 firstPressPos;
  kx::Vector2 secondPressPos;
  kx::Vector2 currentSwipe;

  /// One frame of reading: the first touch's start, and at its end the slide it asks for.
  void Swipe2();

 protected:
  void Update() override;
};
