#pragma once
// The chapter page: chapter cards of the normal and hard chapters, slid by buttons and swipes,
// and the stage pop-up of the chosen stage.
//
// Cards stand 2000 units apart on x (the chapter in view at 0), difficulty panels 1300 apart on
// y (the chosen one at 0). The chapter in view and the chosen difficulty are written back to the
// player record at once (in memory), so the page reopens where the player left it.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "lobby/lobby_page.h"

class StageSelectPop;
class SwipeInput;

class ChapterPage final : public LobbyPage {
 public:
  kx::Ref<SwipeInput> swipeInput;
  kx::Ref<kx::GameObject> objStageSelectPop;
  /// Cards of chapters 1 to 5 and of 6 to 10, in chapter order.
  std::vector<kx::Ref<kx::RectTransform>> normal_ChapterLists;
  std::vector<kx::Ref<kx::RectTransform>> hard_ChapterLists;
  /// Panel k belongs to difficulty k + 1.
  std::vector<kx::Ref<kx::RectTransform>> difficaltyLists;
  /// The "chosen" marks of the difficulty tabs.
  std::vector<kx::Ref<kx::GameObject>> objBtnLevel = std::vector<kx::Ref<kx::GameObject>>(3);
  kx::Ref<kx::GameObject> objUpBtn;
  kx::Ref<kx::GameObject> objDownBtn;
  kx::Ref<StageSelectPop> stageSelectPop;
  /// A slide is running: buttons, swipes and tabs that would slide are dropped meanwhile.
  bool chapterCheck = false;
  /// The chapter in view.
  int selectLevel = 1;
  /// The page has been set up; the pop-up opens only then.
  bool isFirst = false;
  /// The chosen difficulty, 1 to 3, and the one whose panel is in view.
  int selectDifficalty = 1;
  int currentDifficalty = 1;

  /// Called once by the shell while the lobby is set up: the pop-up's component and the swipe
  /// reader on this object.
  void Init();
  /// Fills and shows the stage pop-up for `stage` (the stage start calls it); nothing before
  /// the page's set-up.
  void OpenStageSelectPopup(std::string stage);
  /// The pop-up's close control: swipes back on, pop-up hidden.
  void CloseStageSelectPopup();
  /// Next and previous chapter (buttons and swipes); dropped while a slide runs.
  void ChapterUpBtn();
  void ChapterDownBtn();
  /// The difficulty tabs (1 normal, 2 hard; 3 slides to the third panel without a record write).
  void Stagedifficulty(int num);
  /// The slides: the first step at once, then one 100-unit step per frame.
  kx::Routine MoveChapterPage(bool directRight);
  kx::Routine MoveDifficaltyPage();

 protected:
  /// The base set-up, then the page from the record.
  void Awake() override;
  /// Leaving the page mid-slide stops the slide's routine: it lands at once instead.
  void OnDisable() override;

 private:
  /// Cards by selectLevel and selectDifficalty: the chapter in view at 0, neighbours at
  /// +-2000.
  void PlaceCards();
  /// Previous hidden at the first chapter of a difficulty, next hidden at its last.
  void SetChapterButtons();
  /// Starts a slide; one that cannot run (the page is hidden) lands at once.
  void StartSlide(kx::Routine slide);
  /// Where the running slides end: cards and panels placed, not busy.
  void LandSlides();
  /// A slide that stopped early (the page was hidden) lands where it would have ended.
  void LandRunningSlide();

  float chapterRemaining_ = 0.0f;
  bool chapterDone_ = false;
  float difficaltyRemaining_ = 0.0f;
  bool difficaltyDone_ = false;
};
