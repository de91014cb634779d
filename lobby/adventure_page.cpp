/*
 * Runs a page of two stage panels, with a slide between them and locks on the stages and the
 * second tab. Awake restores the recorded choice and places the panels; a tab tap goes through
 * StageLevel, which records the new choice and starts MoveDifficaltyPage. While a slide runs,
 * selectLevel is the target and currentLevel the panel it left. A slide ends in LandSlide, whether
 * it ran out, was cut short or could not start.
 */
#include "lobby/adventure_page.h"

#include <optional>

#include "engine/core/component_registry.h"
#include "engine/io/date_time.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_periods.h"
#include "lobby/page_slide.h"
#include "lobby/stage_select_pop.h"
#include "state/state_manager.h"

KX_COMPONENT(AdventurePage, key, canvasGroup, checkMaker, objStageSelectPop, difficaltyLists,
             objBtnLevel, objStage_Normal, objStage_Hard, objBtn, blackMaterial, dayOfWeekCheck);

KX_UI_METHOD_ARG(AdventurePage, StageLevel, int);

using lobby_slide::SetLocked;
using lobby_slide::SetShown;

namespace {

constexpr int kDungeonStages = 5;

}  // namespace

void AdventurePage::Awake() {
  PageSetUp();
  stageSelectPop = objStageSelectPop ? objStageSelectPop->GetComponent<StageSelectPop>() : nullptr;
  const StateManager* state = Core::STATE();
  if (state != nullptr) selectLevel = currentLevel = state->user.nowAdventurePage;
  lobby_slide::ShowMark(objBtnLevel, selectLevel);
  // Index 9 is stage 10, counted from zero. Without a player state the tab is locked too.
  const bool hardOpen = state != nullptr && state->user.firstExample.chapter5_Clear[9];
  if (!hardOpen && objBtn.size() > 1) SetLocked(objBtn[1], blackMaterial, true);
  lobby_slide::PlacePanels(difficaltyLists, selectLevel);
  isFirst = true;
  CheckDayOfWeek();
}

void AdventurePage::OpenPage() {
  CheckDayOfWeek();
}

void AdventurePage::CheckDayOfWeek() {
  const StateManager* state = Core::STATE();
  // Left empty, it means no weekday lock, and the loop then also unlocks stages darkened by an
  // earlier call.
  std::optional<int> open;
  if (state != nullptr && DungeonWeekdayLock(state->IsServerMode(), dayOfWeekCheck))
    open = DungeonOpenStage(state->GetGameTime().DayOfWeek());
  for (int b = 0; b < kDungeonStages; ++b) {
    // The open stage is zero-based: on Wednesday it is 2, so b = 2 stays open and 0, 1, 3 and 4
    // are locked.
    const bool locked = open.has_value() && b != *open;
    if (b < static_cast<int>(objStage_Normal.size()))
      SetLocked(objStage_Normal[b], blackMaterial, locked);
    if (b < static_cast<int>(objStage_Hard.size()))
      SetLocked(objStage_Hard[b], blackMaterial, locked);
  }
}

void AdventurePage::StageLevel(int num) {
  if (num == selectLevel || chapterCheck) return;
  if (num != 1 && num != 2) return;
  chapterCheck = true;
  selectLevel = num;
  if (StateManager* state = Core::STATE()) state->user.nowAdventurePage = num;
  lobby_slide::ShowMark(objBtnLevel, num);
  // A slide that cannot run (the page is hidden) lands at once.
  if (StartRoutine(MoveDifficaltyPage()).empty()) LandSlide();
}

void AdventurePage::OnDisable() {
  // A stopped routine never reaches its own landing, and chapterCheck left set would make
  // StageLevel drop every later tap.
  if (chapterCheck) LandSlide();
}

void AdventurePage::LandSlide() {
  lobby_slide::PlacePanels(difficaltyLists, selectLevel);
  chapterCheck = false;
  currentLevel = selectLevel;
}

kx::Routine AdventurePage::MoveDifficaltyPage() {
  difficaltyRemaining_ = lobby_slide::PanelDistance(currentLevel, selectLevel);
  difficaltyDone_ = false;
  // From 1 to 2 the panels move by +y, from 2 to 1 by -y.
  const float up = currentLevel < selectLevel ? 1.0f : -1.0f;
  while (!difficaltyDone_) {
    difficaltyDone_ = lobby_slide::SlideStep({&difficaltyLists}, 0.0f, up, difficaltyRemaining_);
    co_await kx::NextFrame{};
  }
  LandSlide();
}

void AdventurePage::OpenStageSelectPopup(std::string stage) {
  if (!isFirst) return;
  if (!stageSelectPop || !stageSelectPop->PopupSetInfo(stage)) return;
  SetShown(objStageSelectPop, true);
}
