#pragma once
// The story events the battle world raises (a spawner's first spawn, the first loss of a weapon
// or the wheel). The scene's game-event listener lives in a layer above and installs its links;
// without a listener an event goes nowhere.

#include <string>

#include "foundation/boot/links.h"

class GameEventLinks : public Links<GameEventLinks> {
 public:
  /// Raises the dialogue event `key` (played once per zone in stages).
  virtual void AddDialogueEvent(const std::string& /*key*/) {}
};
