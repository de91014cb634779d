#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace kx {

KX_ENGINE_SYSTEM(InputSystem)

InputSystem::InputSystem() {
  Input::Reset();
}

InputSystem::~InputSystem() {
  Input::Reset();
}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::BeginFrame() {
  if (script_) script_->Feed(Time::frameCount());
  Input::BeginFrame();
}

void InputSystem::SetScript(std::unique_ptr<InputScript> script) {
  script_ = std::move(script);
}

}  // namespace kx
