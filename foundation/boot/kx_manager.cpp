/*
 * Default service routines: a one-frame init, and the closing step that marks the service ready.
 */
#include "foundation/boot/kx_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"

kx::Routine KxManager::InitManager() {
  co_await kx::NextFrame{};
}

kx::Routine KxManager::ManagerInitProcessing() {
  isReady = true;
  kx::Debug::Log(name() + " Init Complete");
  co_await kx::NextFrame{};
}
