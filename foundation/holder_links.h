#pragma once
// What scene loading needs of the player-state holder (StateManager), a service of the layer
// above: it installs these links at its init. The base answers as if no holder existed.

#include <string>

#include "foundation/links.h"

class HolderLinks : public Links<HolderLinks> {
 public:
  /// StateManager.stageRetry: the stage is being played again.
  virtual bool StageRetry() { return false; }
  /// StateManager.SetCurrentPlayScene.
  virtual void RecordCurrentScene(const std::string& /*scene*/) {}
};
