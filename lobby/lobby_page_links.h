#pragma once
// The lobby layer's links: the shell reaches the quest, collection and event pages, the status
// and star-reward pop-ups and the profile through them. Later layers extend this class with
// their own pages; the program installs the most derived one it has.

#include "lobby/lobby_links.h"

class LobbyPageLinks : public LobbyLinks {
 public:
  void InitQuestPage() override;
  void InitCollectionsPage() override;
  void InitEventPage() override;
  void InitStatusPop() override;
  void InitStarRewardPop() override;
  void InitProfilePage() override;

  bool QuestClearDotCheck() override;
  bool AttendanceDotCheck() override;
  void ShowAttendanceDot() override;

  void ItemListCheck() override;
  void QuestReset() override;
};

/// Installs LobbyPageLinks alone (the program installs the most derived links it has).
void InstallLobbyPageLinks();
