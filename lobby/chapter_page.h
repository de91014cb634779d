#pragma once
// The chapter page: chapter cards of the normal and hard chapters, slid by buttons and swipes,
// and the stage pop-up of the chosen stage.

#include <string>

#include "lobby/lobby_page.h"

class ChapterPage final : public LobbyPage {
 public:
  /// Called once by the shell while the lobby is set up.
  void Init();
  /// Fills and shows the stage pop-up for `stage` (the stage start calls it).
  void OpenStageSelectPopup(std::string stage);
};
