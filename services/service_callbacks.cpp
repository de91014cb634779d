/*
 * Finds the callback queue through the current engine on every call, giving null when engine or
 * system is absent.
 */
#include "services/service_callbacks.h"

#include "engine/core/engine.h"

KX_ENGINE_SYSTEM(ServiceCallbacks);

kx::svc::CallbackQueue* ServiceCallbacks::Queue() {
  kx::Engine* engine = kx::Engine::Current();
  if (engine == nullptr) return nullptr;
  ServiceCallbacks* system = engine->GetSystem<ServiceCallbacks>();
  return system == nullptr ? nullptr : &system->queue();
}
