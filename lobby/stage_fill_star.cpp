/*
 * Lights a stage button's stars and sets its lock when the button first appears. Start gathers the
 * button's images before anything else, because SetLocked paints through that list. It then either
 * locks a button whose whole chapter is still waiting and stops, or fills the stars and leaves the
 * lock decision to StageOnCheck. Without a StateManager the stars stay hidden and the lock look is
 * not touched.
 */
#include "lobby/stage_fill_star.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/state_manager.h"

KX_COMPONENT(StageFillStar, key, objFillStar, blackMaterial);

void StageFillStar::Start() {
  images.clear();
  for (kx::Image* image : gameObject()->GetComponentsInChildren<kx::Image>(true))
    images.emplace_back(image);
  for (const kx::Ref<kx::GameObject>& star : objFillStar)
    if (star) star->SetActive(false);

  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const FirstExample& flags = state->user.firstExample;
  const StageKey stage = StageKey::Parse(key);
  // A whole chapter waits for the last stage of the one before it (chapter 6, the first hard
  // one, for stage 10 of chapter 5).
  if (stage.IsChapter() && stage.chapter >= 2 && stage.chapter <= 10 &&
      !ChapterStageCleared(flags, stage.chapter - 1, 10)) {
    SetLocked(true);
    return;
  }

  const StageQuest* found = FindStageQuest(state->user, key);
  // A stage without a quest row is judged on a default row, so the slot tests below need no null
  // check.
  const StageQuest row = found != nullptr ? *found : StageQuest{};
  const StageSelectData* select = FindStageSelectData(Core::RSS(), key);
  std::size_t next = 0;
  // Stars fill from the left, whichever quests were met: with slots 0 and 2 met, marks 0 and 1
  // light up.
  const auto showNext = [this, &next] {
    if (next < objFillStar.size() && objFillStar[next]) objFillStar[next]->SetActive(true);
    next += 1;
  };
  if (row.isClear) {
    for (int i = 0; i < 3; ++i) showNext();
  } else if (select != nullptr) {
    for (int i = 0; i < 3; ++i)
      if (StageQuestSlotMet(row, *select, i)) showNext();
  }

  if (stage.IsChapter()) StageOnCheck();
}

void StageFillStar::StageOnCheck() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const FirstExample& flags = state->user.firstExample;
  const StageKey stage = StageKey::Parse(key);
  if (stage.chapter == 1 && stage.stage == 1) return;  // the first stage is always open
  // Chapter_3_7 asks for stage 6 of chapter 3, while Chapter_3_1 asks for stage 10 of chapter 2.
  const bool open = stage.stage != 1 ? ChapterStageCleared(flags, stage.chapter, stage.stage - 1)
                                     : ChapterStageCleared(flags, stage.chapter - 1, 10);
  SetLocked(!open);
}

void StageFillStar::SetLocked(bool locked) {
  for (const kx::Ref<kx::Image>& image : images)
    if (image) image->material = locked ? blackMaterial.name : std::string();
  if (kx::Button* button = gameObject()->GetComponent<kx::Button>()) button->interactable = !locked;
}
