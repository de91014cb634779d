#pragma once
// The input phase of the frame: right after the window's event pump in BeginFrame, it feeds the
// scripted input (when one is set) and fixes this frame's Input state. It hands the pump the SDL
// translation (sdl_input.h) and keeps Screen at the window's size. Every Engine gets one; a new
// engine starts with clean input.

#include <memory>

#include "engine/core/engine_system.h"
#include "engine/input/input_script.h"

namespace kx {

class InputSystem final : public EngineSystem {
 public:
  /// After the window's event pump (-1000), before the interface's event system (-500).
  static constexpr int kPriority = -900;

  InputSystem();
  ~InputSystem() override;

  /// The running engine's input system, or null.
  static InputSystem* Current();

  int priority() const override { return kPriority; }
  void BeginFrame() override;

  /// Replaces the script (null removes it). It is fed by Time::frameCount from the next frame on.
  void SetScript(std::unique_ptr<InputScript> script);
  InputScript* script() const { return script_.get(); }

 private:
  std::unique_ptr<InputScript> script_;
};

}  // namespace kx
