#include <optional>
#include <string>

#include "battle/in_game_core.h"
#include "battle/player_hp_state.h"
#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

// The stage quests: the run's counters into the stage's row at the end, the first clear, the
// server rows, the star reveal on the clear panel.

namespace {

bool IsDev() {
  return GameEngine::instance && GameEngine::instance->isDev;
}

/// The game server while the player is logged in, else null.
BackEndManager* LoggedInServer() {
  BackEndManager* server = Core::BM();
  return server != nullptr && server->bmLogIn ? server : nullptr;
}

}  // namespace

void GameUI::StageQuestDataSave() {
  if (IsDev()) return;
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const StageQuestCount& run = questCount;
  state->AddEnemyKillCount(run.enemyKill);
  state->AddBossKillCount(run.bossKill);
  state->AddTreasureGetCount(run.treasureGet);
  state->AddNutGetCount(run.nutGet);
  state->AddStoneGetCount(run.stoneGet);
  StageQuest* row = FindStageQuest(state->user, state->currentPlayScene);
  if (row == nullptr || row->isClear) return;  // a tutorial, or a row the lobby completed
  for (int i = 0; i < 3; ++i) {
    switch (row->eStageQuestTypes[i]) {
      case EStageQuestType::EnemyKill:
        row->nowValue[i] += run.enemyKill;
        break;
      case EStageQuestType::BossKill:
        row->nowValue[i] += run.bossKill;
        break;
      case EStageQuestType::TreasureGet:
        row->nowValue[i] += run.treasureGet;
        break;
      case EStageQuestType::NutGet:
        row->nowValue[i] += run.nutGet;
        break;
      default:
        break;  // measured at the clear
    }
  }
}

void GameUI::StageQuestClearSave() {
  if (IsDev()) return;
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const std::string& scene = state->currentPlayScene;
  const StageSelectData* select = FindStageSelectData(Core::RSS(), scene);
  if (select == nullptr) return;  // the tutorials have no quests
  PlayerHPState* health = playerHPState.Get();
  const int hpRate = health != nullptr ? health->GetBodyHPRate() : 0;
  const int timeLeft = InGameCore::instance ? InGameCore::instance->GetRemainingTime() : 0;
  for (StageQuest& row : StageQuestList(state->user, scene)) {
    if (row.key != scene) continue;
    for (int i = 0; i < 3; ++i) {
      const std::int32_t target = select->stageQuestValue[i];
      const EStageQuestType type = row.eStageQuestTypes[i];
      // Only a met target is written, so a weaker clear never lowers a reached value.
      if (type == EStageQuestType::Health && hpRate >= target) {
        row.nowValue[i] = target;
      } else if (type == EStageQuestType::PlayTime && timeLeft >= target) {
        row.nowValue[i] = target;
      } else if (type == EStageQuestType::MapClear && state->isStageClear) {
        row.nowValue[i] = 1;
      }
    }
  }
}

void GameUI::StageClearCheck() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const std::string scene = state->currentPlayScene;
  const StageKey key = StageKey::Parse(scene);
  if (!key.IsChapter() || ChapterClearList(state->user.firstExample, key.chapter) == nullptr)
    return;
  // The lobby writes the clear flags from the map-clear count when the player returns.
  if (ChapterStageCleared(state->user.firstExample, key.chapter, key.stage)) return;
  state->AddMapClearCount();
  BackEndManager* server = LoggedInServer();
  if (server != nullptr && GameEngine::instance && GameEngine::instance->usingLog)
    server->InsertGameLog("first_clear_retry_log", scene,
                          std::to_string(state->retryCountForClearStage));
}

void GameUI::StageQuestServerSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const std::string& scene = state->currentPlayScene;
  const StageQuest* row = FindStageQuest(state->user, scene);
  // A completed row no longer changes; nothing of this stage is sent.
  if (row != nullptr && row->isClear) return;
  BackEndManager* server = LoggedInServer();
  if (server == nullptr) return;
  if (row != nullptr) {
    const StageKey key = StageKey::Parse(scene);
    if (!key.IsChapter())
      server->UpdateStageInfo(*row);
    else if (key.chapter > 5)
      server->UpdateChapterHardInfo(*row);
    else
      server->UpdateChapterNormalInfo(*row);
  }
  server->UpdateQuestCount(state->user.mainQuest);
}

kx::Routine GameUI::QuestStartReaction() {
  if (IsDev()) co_return;
  const StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  const std::string scene = state->currentPlayScene;
  const StageSelectData* selectRow = FindStageSelectData(Core::RSS(), scene);
  const StageQuest* questRow = FindStageQuest(state->user, scene);
  // Copies: the routine waits across frames.
  const std::optional<StageSelectData> select =
      selectRow != nullptr ? std::optional<StageSelectData>(*selectRow) : std::nullopt;
  const std::optional<StageQuest> quest =
      questRow != nullptr ? std::optional<StageQuest>(*questRow) : std::nullopt;
  co_await kx::WaitSeconds{kStarRevealDelay};
  if (!select || !quest) co_return;  // no quests here: no stars
  std::size_t n = 0;
  for (int i = 0; i < 3; ++i) {
    if (!StageQuestSlotMet(*quest, *select, i)) continue;
    // Stars fill from the left in the order of the met slots.
    if (n < objStarAnim.size() && objStarAnim[n]) objStarAnim[n]->SetActive(true);
    co_await kx::WaitSeconds{kStarBackDelay};
    if (n < objStarBack.size() && objStarBack[n]) objStarBack[n]->SetActive(true);
    co_await kx::WaitSeconds{kStarNextDelay};
    n += 1;
  }
}
