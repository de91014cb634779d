#include "state/back_end_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "foundation/game_engine.h"

KX_COMPONENT(BackEndManager);

kx::Routine BackEndManager::InitManager() {
  const GameEngine* engine = GameEngine::instance.Get();
  if (engine != nullptr && engine->linkDataBase && !engine->isDev) StartServerInit();
  co_await KxManager::InitManager();
}

kx::Routine BackEndManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

void BackEndManager::StartServerInit() {
  ++serverInitAttempts;
  kx::Debug::Log("BackEndManager: game-server init requested");
}
