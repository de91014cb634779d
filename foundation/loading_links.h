#pragma once
// What the stage gauge and the loading cover need of the stage controller (InGameCore), which
// arrives with the battle world: it fills these links while a stage is open. An empty link reads
// as "no stage": the stage is not ready, positions at the origin.

#include <functional>
#include <optional>

#include "engine/core/vector3.h"

struct LoadingLinks {
  /// InGameCore.instance.isInGameCoreReady.
  std::function<bool()> isStageReady;
  /// The stage controller's object position, while a stage controller exists.
  std::function<std::optional<kx::Vector3>()> stagePosition;
  /// The stage's player camera position, while a stage controller exists.
  std::function<std::optional<kx::Vector3>()> playerCameraPosition;

  /// The one set of links of the run.
  static LoadingLinks& Get();
  /// Empties every link (tests).
  static void Reset() { Get() = LoadingLinks{}; }
};
