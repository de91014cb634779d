#pragma once
// The scene-loading service (Core::LOADING()). Five routines: three single-mode loads that
// differ in what they show and record, an additive load and an unload. The caller starts them
// (usually on itself) and may wait for them:
//
//   co_await Core::LOADING()->SceneLoadingWithAsync("Title");
//
// Loads are held at 0.9 and then let through. One load runs at a time: a load asked for while
// another (or the stage gauge that follows it) runs is ignored with a log line, so a double tap
// never loads twice. A scene document that is missing ends its load with the engine's error.

#include <string>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "foundation/boot/kx_manager.h"

class SceneLoadingManager final : public KxManager {
 public:
  /// True once a gauge reached 0.99; false while a gauge routine runs.
  bool isLoadingComplete = false;
  std::string targetSceneName;
  /// The gauge value shown (0 to 0.99 and a step beyond).
  float currentProgress = 0.0f;
  /// What the stage gauge moves toward; the stage controller writes it (0.2, 0.4, 1).
  float targetProgress = 0.0f;

  kx::Routine ManagerInitProcessing() override;

  /// Single load; records the target as current scene first; no loading screen.
  kx::Routine SceneLoadingWithAsync(std::string targetScene);
  /// Single load behind the gauge panel; the stage gauge (SyncLoadingBar) starts on this
  /// service at activation and opens the cover once the stage is ready. Does not record.
  kx::Routine SceneLoadingWithAsyncUI(std::string targetScene);
  /// Single load; records first; runs the title gauge (0 to 0.99) before activation.
  kx::Routine SceneLoadingWithAsyncUITitle(std::string targetScene);
  /// Additive load.
  kx::Routine SceneLoadingWithAdditive(std::string targetScene);
  /// Unloads a loaded scene; ends one frame after it is gone.
  kx::Routine SceneUnLoad(std::string sceneName);

  /// The stage gauge: toward targetProgress by at most 0.01 every 0.01 s until 0.99, then waits
  /// for the stage to report ready and opens the cover at the stage controller.
  kx::Routine SyncLoadingBar();
  /// The title gauge: toward 1 by at most 0.01 every 0.01 s until 0.99.
  kx::Routine SyncTitleLoadingBar();
  /// Starts SyncLoadingBar on this service.
  void StartTargetSceneSync();
  void SetTargetProgress(float target) { targetProgress = target; }

  /// A load (or the stage gauge after it) is running.
  bool IsLoading() const;

 private:
  /// Marks this service busy for the life of one load routine; when the routine dies early
  /// (its caller went with the old scene) a held load is let through so later loads are not
  /// held behind it.
  class LoadScope;

  enum class Variant { Plain, Gauge, Title, Additive };
  kx::Routine Load(std::string targetScene, Variant variant);
  /// Claims the service for one load; false (logged) when one runs.
  bool Claim(const std::string& targetScene);

  bool loading_ = false;
  std::string loadingScene_;
  kx::RoutineHandle stageGauge_;
};
