/*
 * Turns a horizontal swipe into a chapter change. Update runs the reader unless the tutorial
 * object is visible; Swipe2 stores where the first touch began and compares it with where the
 * touch ended.
 */
#include "lobby/swipe_input.h"

#include "engine/core/component_registry.h"
#include "engine/input/input.h"
#include "lobby/chapter_page.h"

KX_COMPONENT(SwipeInput, objTuto, chapterPage);

namespace {

constexpr float kSwipeMinPixels = 200.0f;  // a shorter horizontal move is a tap, not a swipe

}  // namespace

void SwipeInput::Update() {
  if (objTuto && objTuto->activeInHierarchy()) return;
  Swipe2();
}

void SwipeInput::Swipe2() {
  if (!chapterPage || chapterPage->chapterCheck) return;
  if (kx::Input::touchCount() <= 0) return;
  const kx::Touch touch = kx::Input::GetTouch(0);
  if (touch.phase == kx::TouchPhase::Began) {
    firstPressPos = touch.position;
    return;
  }
  if (touch.phase != kx::TouchPhase::Ended) return;
  secondPressPos = touch.position;
  currentSwipe = secondPressPos - firstPressPos;
  const int chapter = chapterPage->selectLevel;
  // A touch from x 600 to x 350 moves -250 and goes a chapter up; exactly 200 either way does
  // nothing.
  if (currentSwipe.x < -kSwipeMinPixels) {
    // Swipes stay within chapters 1 to 5 or 6 to 10, so neither direction crosses between the two
    // groups.
    if (chapter != 5 && chapter != 10) chapterPage->ChapterUpBtn();
  } else if (currentSwipe.x > kSwipeMinPixels) {
    if (chapter != 1 && chapter != 6) chapterPage->ChapterDownBtn();
  }
}
