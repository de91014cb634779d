/*
 * On start, compares the screen's aspect ratio with the reference one to choose which canvas side
 * to match, then requests the boot scene unless a boot is already there.
 */
#include "foundation/loading/start_ui.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "foundation/boot/game_engine.h"
#include "foundation/boot/helper.h"

KX_COMPONENT(StartUI, canvasScaler, baseScreenRaio);

void StartUI::Start() {
  const kx::Vector2 screen = Helper::ScreenSize();
  const float screenRatio = screen.x / screen.y;
  const float baseRatio = baseScreenRaio.x / baseScreenRaio.y;  // NaN when unset: no change
  if (kx::CanvasScaler* scaler = canvasScaler.Get()) {
    // A 2400 by 1080 screen (2.22) against a 16:9 reference (1.78) is wider, so it gets 1,
    // matching the height. Comparisons with NaN are false, so neither branch runs.
    if (baseRatio < screenRatio)
      scaler->matchWidthOrHeight = 1.0f;
    else if (baseRatio > screenRatio)
      scaler->matchWidthOrHeight = 0.0f;
  }
  if (GameEngine::instance || kx::SceneManager::IsLoaded("Init")) {
    kx::Debug::LogWarning("StartUI: the game has booted already; \"Init\" is not added again");
    return;
  }
  kx::SceneManager::LoadSceneAsync("Init", kx::LoadSceneMode::Additive);
}
