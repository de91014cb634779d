/*
 * Loads and unloads scenes as coroutines, allowing one load at a time and optionally showing a
 * progress gauge. The public load routines differ only in the variant they hand to Load, which
 * claims the manager, starts the operation with activation held back, waits until the scene is
 * built and then lets it activate. A scope object gives the claim back however the routine ends.
 * The gauge for a stage runs on as its own routine after Load has finished, and the manager counts
 * as busy until that ends too.
 */
#include "foundation/scene_loading_manager.h"

#include <memory>

#include "engine/core/async_operation.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "foundation/core.h"
#include "foundation/holder_links.h"
#include "foundation/loading_links.h"
#include "foundation/loading_ui.h"

KX_COMPONENT(SceneLoadingManager);

namespace {

// A held load reports this progress once its scene is built.
constexpr float kHeldProgress = 0.9f;
// Gauge: where it stops, how far one step moves it and how long a step lasts (seconds).
constexpr float kGaugeEnd = 0.99f;
constexpr float kGaugeStep = 0.01f;
constexpr float kGaugeStepSeconds = 0.01f;

// Steps by at most `maxDelta` and returns the target itself once it is within reach, so it does
// not overshoot: from 0.5 towards 1 by 0.01 gives 0.51, from 0.995 it gives 1.
float MoveTowards(float current, float target, float maxDelta) {
  if (target - current <= maxDelta && current - target <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

void RecordCurrentScene(const std::string& scene) {
  HolderLinks::Current().RecordCurrentScene(scene);
}

// Without a loading UI the call does nothing, so loads also work in scenes that have none.
void ShowGaugePanel(bool show) {
  if (LoadingUI* ui = LoadingUI::instance.Get()) ui->SetActiveLoadingUI(show);
}

void ShowGauge(float value) {
  if (LoadingUI* ui = LoadingUI::instance.Get()) ui->SetLoadingGage(value);
}

}  // namespace

// Lives in the coroutine frame of Load, so its destructor also runs when the routine is destroyed
// before its end.
class SceneLoadingManager::LoadScope final {
 public:
  explicit LoadScope(SceneLoadingManager* owner) : owner_(owner) {}
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
  ~LoadScope() {
    // An operation still held when the routine goes away would otherwise have nobody left to let
    // it activate.
    if (operation && !operation->isDone()) operation->allowSceneActivation = true;
    // The owner is looked up through the reference because it may be gone by the time the scope is
    // destroyed.
    if (SceneLoadingManager* owner = owner_.Get()) owner->loading_ = false;
  }
  std::shared_ptr<kx::AsyncOperation> operation;

 private:
  kx::Ref<SceneLoadingManager> owner_;
};

kx::Routine SceneLoadingManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

// Load clears `loading_` when it ends, but a stage gauge may still be running then, so both have
// to be tested.
bool SceneLoadingManager::IsLoading() const {
  return loading_ || stageGauge_.running();
}

// The test and the claim happen without a suspension between them, so no other routine can claim
// the manager in the middle. A refused request is logged and dropped, not queued.
bool SceneLoadingManager::Claim(const std::string& targetScene) {
  if (IsLoading()) {
    kx::Debug::LogWarning("Scene load of \"" + targetScene + "\" ignored: \"" + loadingScene_ +
                          "\" is still loading");
    return false;
  }
  loading_ = true;
  loadingScene_ = targetScene;
  return true;
}

kx::Routine SceneLoadingManager::SceneLoadingWithAsync(std::string targetScene) {
  co_await Load(std::move(targetScene), Variant::Plain);
}

kx::Routine SceneLoadingManager::SceneLoadingWithAsyncUI(std::string targetScene) {
  co_await Load(std::move(targetScene), Variant::Gauge);
}

kx::Routine SceneLoadingManager::SceneLoadingWithAsyncUITitle(std::string targetScene) {
  co_await Load(std::move(targetScene), Variant::Title);
}

kx::Routine SceneLoadingManager::SceneLoadingWithAdditive(std::string targetScene) {
  co_await Load(std::move(targetScene), Variant::Additive);
}

kx::Routine SceneLoadingManager::Load(std::string targetScene, Variant variant) {
  // The claim must come before the scope is built: for a refused call, the scope's destructor
  // would clear the flag of the load that is still running.
  if (!Claim(targetScene)) co_return;
  LoadScope scope(this);
  if (variant == Variant::Plain || variant == Variant::Title) RecordCurrentScene(targetScene);
  if (variant == Variant::Gauge || variant == Variant::Title) ShowGaugePanel(true);

  const auto operation = kx::SceneManager::LoadSceneAsync(
      targetScene,
      variant == Variant::Additive ? kx::LoadSceneMode::Additive : kx::LoadSceneMode::Single);
  // Has to be set before the first wait, or the scene could activate as soon as it is built.
  operation->allowSceneActivation = false;
  scope.operation = operation;
  // A missing document ends the operation at once; it never reaches 0.9.
  while (!operation->isDone() && operation->progress() < kHeldProgress) co_await kx::NextFrame{};
  const bool failed = !operation->error().empty();

  // The title bar runs to its end while the new scene is still held, so the scene appears only
  // after the bar is full. A failed load skips the bar.
  if (variant == Variant::Title && !failed) co_await SyncTitleLoadingBar();
  operation->allowSceneActivation = true;
  // A failed gauge load starts no gauge routine, so the panel has to be hidden here.
  if (variant == Variant::Title || (variant == Variant::Gauge && failed)) ShowGaugePanel(false);
  // Started separately instead of awaited, because the gauge goes on to wait for the stage to be
  // ready and Load must be able to finish before that.
  if (variant == Variant::Gauge && !failed) stageGauge_ = StartRoutine(SyncLoadingBar());
  co_await operation;
}

kx::Routine SceneLoadingManager::SceneUnLoad(std::string sceneName) {
  const auto operation = kx::SceneManager::UnloadSceneAsync(sceneName);
  co_await operation;
  co_await kx::NextFrame{};
}

// Follows `targetProgress`, which starts at 0 and is read again at each step. The loop ends only
// once other code has raised it far enough: with a target of 0.5 the gauge climbs to 0.5 and stays
// there.
kx::Routine SceneLoadingManager::SyncLoadingBar() {
  isLoadingComplete = false;
  currentProgress = 0.0f;
  targetProgress = 0.0f;
  while (currentProgress < kGaugeEnd) {
    currentProgress = MoveTowards(currentProgress, targetProgress, kGaugeStep);
    ShowGauge(currentProgress);
    co_await kx::WaitSeconds{kGaugeStepSeconds};
  }
  isLoadingComplete = true;
  co_await kx::WaitUntil{[] { return LoadingLinks::Current().IsStageReady(); }};
  // Fetched after the wait, since the UI present when the gauge started may no longer exist.
  LoadingUI* ui = LoadingUI::instance.Get();
  if (ui == nullptr) co_return;
  if (kx::GameObject* cover = ui->blackScreen.Get()) {
    const std::optional<kx::Vector3> position = LoadingLinks::Current().StagePosition();
    cover->transform()->SetPosition(position.value_or(kx::Vector3{}));
  }
  ui->EndBlackSceen();
}

// Moves towards a fixed 1 and ignores `targetProgress`, so this bar shows elapsed time, not real
// progress: about 99 steps of 0.01 seconds, roughly one second or more.
kx::Routine SceneLoadingManager::SyncTitleLoadingBar() {
  isLoadingComplete = false;
  currentProgress = 0.0f;
  targetProgress = 0.0f;
  while (currentProgress < kGaugeEnd) {
    currentProgress = MoveTowards(currentProgress, 1.0f, kGaugeStep);
    ShowGauge(currentProgress);
    co_await kx::WaitSeconds{kGaugeStepSeconds};
  }
  isLoadingComplete = true;
}

// Starts the stage gauge without a scene load. Keeping the handle makes IsLoading true, so new
// loads are refused until the gauge ends.
void SceneLoadingManager::StartTargetSceneSync() {
  stageGauge_ = StartRoutine(SyncLoadingBar());
}
