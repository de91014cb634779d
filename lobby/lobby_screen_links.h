#pragma once
// The game's screen links with the lobby's entries: the money texts, the warhorn pop-up, the can
// timer and the ads warning, each answering whether the lobby screen is there. The lobby
// controller installs the one its links make (the shop adds its own entries); the stage interface
// installs its base when a stage opens.

#include "stage_ui/game_screen_links.h"

class LobbyScreenLinks : public GameScreenLinks {
 public:
  bool LobbyUpdateStar() override;
  bool LobbyUpdateNut() override;
  bool LobbyOpenWarhornPop() override;
  bool CanTimerSync() override;
  bool LobbyOpenAdsWarning() override;
};
