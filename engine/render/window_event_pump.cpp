#include "engine/render/window_event_pump.h"

#include "engine/core/application.h"
#include "engine/render/render_system.h"

namespace kx {

KX_ENGINE_SYSTEM(WindowEventPump)

namespace {
WindowEventPump::EventHandler g_handler = nullptr;
}  // namespace

void WindowEventPump::SetEventHandler(EventHandler handler) {
  g_handler = handler;
}

void WindowEventPump::BeginFrame() {
  const RenderSystem* render = RenderSystem::Current();
  if (render == nullptr || !render->hasWindow()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
      Application::Quit();
    // A resize needs nothing here: the renderer reads the drawable size every frame.
    if (g_handler != nullptr) g_handler(event);
  }
}

}  // namespace kx
