/*
 * Joins window events and scripted actions into the one Input state of the frame. Events reach the
 * translator through a plain function as the window pump delivers them; BeginFrame then adds the
 * script's events and fixes the state.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/render_system.h"
#include "engine/render/window_event_pump.h"

namespace kx {

KX_ENGINE_SYSTEM(InputSystem)

namespace {

// Kept outside the InputSystem object because the event handler is a free function with no
// instance to reach it through.
std::unique_ptr<SdlInputTranslator>& Translator() {
  static std::unique_ptr<SdlInputTranslator> translator;
  return translator;
}

void FollowWindowSize() {
  const RenderSystem* render = RenderSystem::Current();
  if (render == nullptr || !render->hasWindow()) return;
  const RenderPoint size = RenderSystem::ScreenSize();
  Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
}

void HandleWindowEvent(const SDL_Event& event) {
  // The translator scales by Screen's size, so that size must be current before each event.
  FollowWindowSize();
  if (Translator()) Translator()->Handle(event);
}

}  // namespace

InputSystem::InputSystem() {
  Input::Reset();
  Translator() = std::make_unique<SdlInputTranslator>();
  WindowEventPump::SetEventHandler(&HandleWindowEvent);
}

InputSystem::~InputSystem() {
  Input::Reset();
}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::BeginFrame() {
  FollowWindowSize();
  // The script must feed before Input::BeginFrame, or its events would show one frame late.
  if (script_) script_->Feed(Time::frameCount());
  Input::BeginFrame();
}

void InputSystem::SetScript(std::unique_ptr<InputScript> script) {
  script_ = std::move(script);
}

}  // namespace kx
