#pragma once
// The quests page: daily, weekly and main-chain quests with their claims and red dots.

#include "engine/core/ref.h"
#include "lobby/lobby_page.h"

class QuestPage : public LobbyPage {
 public:
  /// The page of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<QuestPage> instance;

  /// Run once by the lobby shell when the lobby is created.
  void Init();
  /// Every row of the three tabs syncs again (the daily and weekly cycles ran).
  void QuestReset();
  /// Lights the dot of each tab with a claimable row; true when any row can be claimed.
  bool QuestClearDotCheck();
  void OpenPage() override;
};
