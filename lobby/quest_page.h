#pragma once
// The quests page: daily, weekly and main-chain quests with their claims and red dots.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/toggle.h"
#include "lobby/lobby_page.h"
#include "lobby/quest_get_item_pop.h"
#include "lobby/quest_item.h"

class QuestPage : public LobbyPage {
 public:
  /// The page of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<QuestPage> instance;

  kx::Ref<QuestGetItemPop> questGetItemPop;
  /// The main page's object: it stays visible under this page.
  kx::Ref<kx::GameObject> objMainLobby;
  /// The list object of each tab: 0 daily, 1 weekly, 2 main.
  std::vector<kx::Ref<kx::GameObject>> objQuestList = std::vector<kx::Ref<kx::GameObject>>(3);
  std::vector<kx::Ref<kx::Toggle>> toggleList;
  /// The tab on show: 0 daily, 1 weekly, any other value the main tab.
  int questTapIndex = 0;
  /// Set while a receive-all runs.
  bool allBtnCheck = false;
  std::vector<kx::Ref<QuestItem>> dailyLists;
  std::vector<kx::Ref<QuestItem>> weeklyLists;
  std::vector<kx::Ref<QuestItem>> mainLists;
  kx::Ref<kx::GameObject> objDailyDot;
  kx::Ref<kx::GameObject> objWeeklyDot;
  kx::Ref<kx::GameObject> objMainDot;
  /// What claims gathered, per reward code, and the codes in the order first gathered; only a
  /// receive-all empties and reads them.
  std::unordered_map<std::string, int> dicGetItems;
  std::vector<std::string> getItemCodes;

  /// Run once by the lobby shell when the lobby is created.
  void Init();
  /// Every row of the three tabs syncs again (the daily and weekly cycles ran).
  void QuestReset();
  /// Lights the dot of each tab with a claimable row; true when any row can be claimed.
  bool QuestClearDotCheck();
  /// Hides the lobby's quest dot; the main page stays visible under this one.
  void OpenPage() override;
  /// The tab toggles: the first toggle that is on chooses the list shown.
  void SetListToggleValue();
  /// The rows of the tab on show sync; that tab's dot follows them.
  void ResetSyncQuestList();
  /// Claims every claimable row of the tab on show and lists the gathered rewards.
  void AllRewardReceive();
  /// The back button: to the main page with its entry steps.
  void SyncMainLobby();
  /// The main page's exp gauge after a claim added exp.
  void ExpGageSync();

 private:
  std::vector<kx::Ref<QuestItem>>& TabRows(int tab);
};
