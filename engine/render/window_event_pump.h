#pragma once
// WindowEventPump: reads the game window's events at the very start of each frame, before input
// fixes what the player did this frame. Closing the window (or the system's quit request) asks
// the game to quit after the frame; every event is then handed to the handler engine/input
// installs with SetEventHandler (touches, mouse, keys). Does nothing without a window.

#include <SDL.h>

#include "engine/core/engine_system.h"

namespace kx {

class WindowEventPump final : public EngineSystem {
 public:
  using EventHandler = void (*)(const SDL_Event& event);

  WindowEventPump() = default;

  int priority() const override { return -1000; }
  void BeginFrame() override;

  /// Every window event goes to `handler` after the pump's own handling; null for none.
  /// Process-wide: the input module installs its translation once at start-up.
  static void SetEventHandler(EventHandler handler);
};

}  // namespace kx
