#pragma once
// The main lobby page: the machine card, the entry routine with its first-clear and level-up
// rewards, the review prompt and the subscription routine.

#include "lobby/lobby_page.h"

class MainLobby final : public LobbyPage {
 public:
  /// Refreshes the account level and its exp gauge.
  void LevelExpGageSync();
};
