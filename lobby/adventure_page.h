#pragma once
// The weekday dungeon: a normal and a hard page of five stages each, locked by weekday.

#include <string>

#include "lobby/lobby_page.h"

class AdventurePage final : public LobbyPage {
 public:
  /// Fills and shows the stage pop-up for `stage` (the stage start calls it).
  void OpenStageSelectPopup(std::string stage);
};
