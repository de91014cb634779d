#pragma once
// What the stage gauge and the loading cover need of the stage controller (InGameCore), which
// lives in the battle world: the stage installs links while a stage is open. The base answers
// "no stage": the stage is not ready, positions unknown.

#include <optional>

#include "engine/core/vector3.h"
#include "foundation/links.h"

class LoadingLinks : public Links<LoadingLinks> {
 public:
  /// InGameCore.instance.isInGameCoreReady.
  virtual bool IsStageReady() { return false; }
  /// The stage controller's object position, while a stage controller exists.
  virtual std::optional<kx::Vector3> StagePosition() { return std::nullopt; }
  /// The stage's player camera position, while a stage controller exists.
  virtual std::optional<kx::Vector3> PlayerCameraPosition() { return std::nullopt; }
};
