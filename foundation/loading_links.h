#pragma once
// What scene loading and the loading screen need of the player-state holder and of the stage
// controller, which arrive with their own subsystems. Those fill these links when they exist
// (StateManager on its init, InGameCore while a stage is open); an empty link reads as "no such
// thing yet": no scene is recorded, no retry, the stage is not ready, positions at the origin.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/vector3.h"

struct LoadingLinks {
  /// StateManager.SetCurrentPlayScene(scene).
  std::function<void(std::string scene)> setCurrentPlayScene;
  /// StateManager.stageRetry: a restart from a stage.
  std::function<bool()> stageRetry;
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
