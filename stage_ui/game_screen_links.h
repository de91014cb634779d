#pragma once
// The game's screen links: what the ad rewards and the product grants ask of the screens, each
// through the screen's static instance, answering whether that screen exists. The stage
// interface's three entries live here; the lobby's screens add theirs in a subclass of the layer
// that sees them (lobby/lobby_screen_links.h), installed by the lobby.

#include "state/screen_links.h"

class GameScreenLinks : public ScreenLinks {
 public:
  /// The bonus video's reward: the stage's loot once more.
  bool StageOneMoreReward() override;
  /// The repair video's reward.
  bool StageHealPlayer() override;
  /// No video to show for a stage's bonus or repair.
  bool StageOpenNoneAdsPop() override;
};
