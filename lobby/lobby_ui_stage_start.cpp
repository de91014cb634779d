#include "lobby/lobby_ui.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "foundation/loading/loading_ui.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/sound/sound_manager.h"
#include "lobby/adventure_page.h"
#include "lobby/can_fill_timer.h"
#include "lobby/chapter_page.h"
#include "lobby/lobby_periods.h"
#include "lobby/stage_select_pop.h"
#include "lobby/warning_pop.h"
#include "state/state_manager.h"

// Starting a stage from the lobby in two presses: a stage button names the stage and shows its
// cost on the stage pop-up; the pop-up's start button pays and loads the stage behind the black
// screen. isGameStart keeps a second start out for the rest of the visit.

namespace {

/// The black screen closes over this long before the stage loads.
constexpr float kCoverSeconds = 0.3f;
/// Stage buttons a chapter card and a dungeon panel carry.
constexpr int kChapterStages = 10;
constexpr int kDungeonStages = 5;

/// The stage number of a button, or 0 when it is no number from 1 to `last`.
int StageNumber(const std::string& text, int last) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > last) return 0;
  return value;
}

template <class Page>
Page* PageOf(const LobbyUI& lobby, const std::string& key) {
  const auto it = lobby.dicPageList.find(key);
  return it == lobby.dicPageList.end() ? nullptr : dynamic_cast<Page*>(it->second.Get());
}

void OpenWarning(EWarningType type) {
  if (WarningPop* warning = WarningPop::instance.Get()) warning->OpenWarningPop(type);
}

}  // namespace

void LobbyUI::GameStart_SelectStage(std::string stage) {
  if (isGameStart) return;
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  StageSelectPop* pop = stageSelectPop.Get();
  if (!selectModeType) {
    if (StageNumber(stage, kChapterStages) == 0) {
      kx::Debug::LogWarning("GameStart_SelectStage: no chapter stage '" + stage + "'");
      return;
    }
    const int page = ClampChapterPage(state->user.nowChapterPage);
    selectStage = "Chapter_" + std::to_string(page) + "_" + stage;
    if (ChapterPage* chapter = PageOf<ChapterPage>(*this, "ChapterPage"))
      chapter->OpenStageSelectPopup(selectStage);
    const int cost = ChapterStageCost(page);
    state->nowUseCan = cost;
    usingCan = cost;
    if (pop != nullptr) {
      if (pop->uiCanText) pop->uiCanText->text = "- " + std::to_string(cost);
      if (pop->useMaterial) pop->useMaterial->sprite = pop->canSprite;
    }
    return;
  }
  if (StageNumber(stage, kDungeonStages) == 0) {
    kx::Debug::LogWarning("GameStart_SelectStage: no dungeon stage '" + stage + "'");
    return;
  }
  selectStage = "Stage_" + std::to_string(state->user.nowAdventurePage) + "_" + stage;
  if (AdventurePage* dungeon = PageOf<AdventurePage>(*this, "AdventurePage"))
    dungeon->OpenStageSelectPopup(selectStage);
  if (pop != nullptr && pop->useMaterial) pop->useMaterial->sprite = pop->tokenSprite;
  // The cost label belongs to the three dungeon levels only; the start spends one token anyway.
  if (eStageLevel == EStageLevel::Normal || eStageLevel == EStageLevel::Hard ||
      eStageLevel == EStageLevel::Crazy) {
    if (pop != nullptr && pop->uiCanText)
      pop->uiCanText->text = "- " + std::to_string(kDungeonTokenCost);
    usingCan = kDungeonTokenCost;
  }
}

void LobbyUI::GameStart_Adventure() {
  if (selectStage.empty() || isGameStart) return;
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  UserData& user = state->user;
  const std::string kind = selectStage.substr(0, selectStage.find('_'));
  if (kind == "Chapter") {
    if (user.can < usingCan) {
      OpenWarning(EWarningType::Can);
      return;
    }
    CanFillTimer* timer = canFillTimer ? canFillTimer.Get() : CanFillTimer::instance.Get();
    if (timer != nullptr)
      timer->UseCan(usingCan);
    else
      state->SpendCan(usingCan);
  } else if (kind == "Stage") {
    // A lobby left open past midnight resets the day's tokens first: the stamp written below
    // would otherwise swallow that reset.
    GameDateSync();
    if (user.challengerToken <= 0) {
      OpenWarning(EWarningType::Token);
      return;
    }
    user.challengerToken -= kDungeonTokenCost;
    if (user.challengerToken < user.maxChallengerToken)
      state->SetTimeRecordToken(state->GetGameTime());
    // The money bar shows the spend until the black screen closes, as the can box does.
    UpdateToken();
  }
  if (SoundManager* sound = Core::SOUND()) sound->StopBGM();
  StartRoutine(StartScene());
}

kx::Routine LobbyUI::StartScene() {
  StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  state->SaveUserData();
  state->PushAsset();
  SaveLoadData::SaveOptionData(state->userOption);
  state->isStageClear = false;
  isGameStart = true;
  if (LoadingUI* cover = LoadingUI::instance.Get()) cover->StartBlackSceen();
  co_await kx::WaitSeconds{kCoverSeconds};
  // The holder outlives the lobby; look it up again after the wait.
  state = Core::STATE();
  if (state == nullptr) co_return;
  const std::string stage = selectStage;
  state->SetCurrentPlayScene(stage);
  state->SelectStageDataDivide(stage);
  // The loading service is kept across scenes, so the load outlives the lobby it replaces.
  if (SceneLoadingManager* loading = Core::LOADING())
    loading->StartRoutine(loading->SceneLoadingWithAsyncUI(stage));
}
