/*
 * Slides chapter cards sideways and difficulty panels up and down, and opens the stage pop-up. The
 * button methods set chapterCheck, which drops further taps, and hand a routine to StartSlide; the
 * routine steps the lists until done, and LandSlides then puts everything in its exact place.
 * selectLevel counts pages across the difficulties, five to each, so page 7 is chapter 2 of
 * difficulty 2. During a difficulty slide selectDifficalty is the target and currentDifficalty the
 * panel it left. Init fetches the components that the pop-up methods use.
 */
#include "lobby/chapter_page.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_periods.h"
#include "lobby/page_slide.h"
#include "lobby/stage_select_pop.h"
#include "lobby/swipe_input.h"
#include "state/state_manager.h"

KX_COMPONENT(ChapterPage, key, canvasGroup, checkMaker, objStageSelectPop, normal_ChapterLists,
             hard_ChapterLists, difficaltyLists, objBtnLevel, objUpBtn, objDownBtn);

KX_UI_METHOD(ChapterPage, CloseStageSelectPopup);
KX_UI_METHOD(ChapterPage, ChapterUpBtn);
KX_UI_METHOD(ChapterPage, ChapterDownBtn);
KX_UI_METHOD_ARG(ChapterPage, Stagedifficulty, int);

using lobby_slide::SetShown;

namespace {

constexpr float kCardSpacing = 2000.0f;  // units between neighbouring chapter cards
constexpr int kChaptersPerDifficalty = 5;

}  // namespace

void ChapterPage::Init() {
  stageSelectPop = objStageSelectPop ? objStageSelectPop->GetComponent<StageSelectPop>() : nullptr;
  swipeInput = gameObject()->GetComponent<SwipeInput>();
}

void ChapterPage::Awake() {
  PageSetUp();
  if (const StateManager* state = Core::STATE()) {
    // A record written before the clamp may hold a page of the third panel.
    selectLevel = ClampChapterPage(state->user.nowChapterPage);
    // Only 1 and 2 are restored, so a stored 3 opens as 2.
    selectDifficalty = currentDifficalty = std::clamp(state->user.nowchapterDifficalty, 1, 2);
  }
  lobby_slide::ShowMark(objBtnLevel, selectDifficalty);
  PlaceCards();
  lobby_slide::PlacePanels(difficaltyLists, selectDifficalty);
  isFirst = true;
  SetChapterButtons();
}

void ChapterPage::OpenStageSelectPopup(std::string stage) {
  if (!isFirst) return;
  if (!stageSelectPop || !stageSelectPop->PopupSetInfo(stage)) return;
  // Swipe input stays off until CloseStageSelectPopup turns it on again, so hiding the pop-up by
  // other means would leave it off.
  if (swipeInput) swipeInput->SetEnabled(false);
  SetShown(objStageSelectPop, true);
}

void ChapterPage::CloseStageSelectPopup() {
  if (swipeInput) swipeInput->SetEnabled(true);
  SetShown(objStageSelectPop, false);
}

void ChapterPage::OnDisable() {
  LandRunningSlide();
}

void ChapterPage::ChapterUpBtn() {
  if (chapterCheck) return;
  chapterCheck = true;
  StartSlide(MoveChapterPage(true));
}

void ChapterPage::ChapterDownBtn() {
  if (chapterCheck) return;
  chapterCheck = true;
  StartSlide(MoveChapterPage(false));
}

void ChapterPage::Stagedifficulty(int num) {
  if (num == selectDifficalty || chapterCheck) return;
  if (num < 1 || num > 3) return;
  chapterCheck = true;
  selectDifficalty = num;
  // Keeps the chapter across the change: page 3 of difficulty 1 becomes 3 + 5 * (2 - 1) = 8 in
  // difficulty 2.
  selectLevel += kChaptersPerDifficalty * (num - currentDifficalty);
  lobby_slide::ShowMark(objBtnLevel, num);
  // Difficulty 3 is not recorded; the record keeps its earlier difficulty, and its page until a
  // chapter slide writes one.
  if (num <= 2) {
    if (StateManager* state = Core::STATE()) {
      state->user.nowChapterPage = ClampChapterPage(selectLevel);
      state->user.nowchapterDifficalty = num;
    }
  }
  StartSlide(MoveDifficaltyPage());
}

kx::Routine ChapterPage::MoveChapterPage(bool directRight) {
  // The target page is set before the first wait, so a slide stopped midway lands on the new page.
  selectLevel += directRight ? 1 : -1;
  // On the third panel the page counts on past 10; the record keeps a page that has stages.
  if (StateManager* state = Core::STATE())
    state->user.nowChapterPage = ClampChapterPage(selectLevel);
  chapterRemaining_ = kCardSpacing;
  chapterDone_ = false;
  const float dirX = directRight ? -1.0f : 1.0f;  // the next chapter comes in from the right
  while (!chapterDone_) {
    chapterDone_ = lobby_slide::SlideStep({&normal_ChapterLists, &hard_ChapterLists}, dirX, 0.0f,
                                          chapterRemaining_);
    co_await kx::NextFrame{};
  }
  SetChapterButtons();
  LandSlides();
}

kx::Routine ChapterPage::MoveDifficaltyPage() {
  difficaltyRemaining_ = lobby_slide::PanelDistance(currentDifficalty, selectDifficalty);
  difficaltyDone_ = false;
  const float up = currentDifficalty < selectDifficalty ? 1.0f : -1.0f;
  while (!difficaltyDone_) {
    difficaltyDone_ = lobby_slide::SlideStep({&difficaltyLists}, 0.0f, up, difficaltyRemaining_);
    co_await kx::NextFrame{};
  }
  LandSlides();
}

void ChapterPage::StartSlide(kx::Routine slide) {
  // An empty result means the routine did not start; without landing here chapterCheck would stay
  // set and block the buttons.
  if (StartRoutine(std::move(slide)).empty()) LandRunningSlide();
}

void ChapterPage::LandRunningSlide() {
  if (!chapterCheck) return;
  // A chapter slide keeps the difficulty; only it sets the chapter buttons.
  if (currentDifficalty == selectDifficalty) SetChapterButtons();
  LandSlides();
}

void ChapterPage::LandSlides() {
  PlaceCards();
  lobby_slide::PlacePanels(difficaltyLists, selectDifficalty);
  chapterCheck = false;
  currentDifficalty = selectDifficalty;
}

void ChapterPage::PlaceCards() {
  const auto place = [this](const std::vector<kx::Ref<kx::RectTransform>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      // Slot 0 is the card in view. With difficulty 2 and page 7, i = 1 gives 2 + 5 - 7 = 0, and i
      // = 2 gives 1, one card to the right at x = 2000.
      const int slot =
          static_cast<int>(i) + 1 + kChaptersPerDifficalty * (selectDifficalty - 1) - selectLevel;
      list[i]->SetLocalPosition({static_cast<float>(slot) * kCardSpacing, 0.0f, 0.0f});
    }
  };
  place(normal_ChapterLists);
  place(hard_ChapterLists);
}

void ChapterPage::SetChapterButtons() {
  // Pages 1 to 5 belong to difficulty 1 and 6 to 10 to difficulty 2, so hiding a button at these
  // ends keeps paging from crossing between the two.
  const bool first = selectLevel == 1 || selectLevel == 6;
  const bool last = selectLevel == 5 || selectLevel == 10;
  SetShown(objDownBtn, !first);
  SetShown(objUpBtn, !last);
}
