/*
 * Requests the boot scene once the first scene starts. Either a live boot object or a loaded
 * "Init" is enough to skip the request.
 */
#include "foundation/start_ui.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "foundation/game_engine.h"

KX_COMPONENT(StartUI, baseScreenRaio);

void StartUI::Start() {
  if (GameEngine::instance || kx::SceneManager::IsLoaded("Init")) {
    kx::Debug::LogWarning("StartUI: the game has booted already; \"Init\" is not added again");
    return;
  }
  kx::SceneManager::LoadSceneAsync("Init", kx::LoadSceneMode::Additive);
}
