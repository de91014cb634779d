#pragma once
// The weekday dungeon: a normal and a hard panel of five stages each. On Monday to Friday only
// that day's stage (stage 1 on Monday .. stage 5 on Friday) is open on either panel; at the
// weekend all are. The hard tab stays locked until stage 10 of chapter 5 is cleared.
//
// The hard-tab lock is decided when the page object is created; the weekday lock again at each
// opening of the page, so a lobby left open past midnight shows the new day's stage.

#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "lobby/lobby_page.h"

class StageSelectPop;

class AdventurePage final : public LobbyPage {
 public:
  kx::Ref<kx::GameObject> objStageSelectPop;
  /// Panel k belongs to difficulty k + 1.
  std::vector<kx::Ref<kx::RectTransform>> difficaltyLists;
  /// The "chosen" marks of the difficulty tabs.
  std::vector<kx::Ref<kx::GameObject>> objBtnLevel = std::vector<kx::Ref<kx::GameObject>>(3);
  /// The stage buttons of difficulty 1 and 2, stage 1 to 5 (the two buttons of a stage carry
  /// the same number of images).
  std::vector<kx::Ref<kx::GameObject>> objStage_Normal = std::vector<kx::Ref<kx::GameObject>>(5);
  std::vector<kx::Ref<kx::GameObject>> objStage_Hard = std::vector<kx::Ref<kx::GameObject>>(5);
  /// The difficulty tab buttons; entry 1 is the hard tab.
  std::vector<kx::Ref<kx::GameObject>> objBtn = std::vector<kx::Ref<kx::GameObject>>(3);
  /// The dark look of a locked button.
  kx::Material blackMaterial;
  /// Local-save mode: whether the weekday lock applies (it always does in server mode).
  bool dayOfWeekCheck = false;
  kx::Ref<StageSelectPop> stageSelectPop;
  /// A slide is running; tab taps are dropped meanwhile.
  bool chapterCheck = false;
  /// The page has been set up; the pop-up opens only then.
  bool isFirst = false;
  /// The chosen difficulty and the one whose panel is in view.
  int selectLevel = 1;
  int currentLevel = 1;

  /// The weekday lock from the game's current time: every stage but the day's is dark and
  /// disabled (none at the weekend, nor in local-save mode without dayOfWeekCheck).
  void CheckDayOfWeek();
  /// The difficulty tabs (1 normal, 2 hard); other numbers change nothing.
  void StageLevel(int num);
  /// The panel slide: the first step at once, then one 100-unit step per frame.
  kx::Routine MoveDifficaltyPage();
  /// Fills and shows the stage pop-up for `stage` (the stage start calls it); nothing before
  /// the page's set-up.
  void OpenStageSelectPopup(std::string stage);
  /// Each opening of the page: the weekday lock again.
  void OpenPage() override;

 protected:
  /// The base set-up, the pop-up's component, the record's difficulty, the hard-tab lock, the
  /// panels and the weekday lock.
  void Awake() override;
  /// Leaving the page mid-slide stops the slide's routine: it lands at once instead.
  void OnDisable() override;

 private:
  /// Where the slide ends: panels placed, not busy.
  void LandSlide();

  float difficaltyRemaining_ = 0.0f;
  bool difficaltyDone_ = false;
};
