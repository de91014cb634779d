#pragma once
// A module that plugs into the frame loop at fixed points (input, physics, tweens, audio,
// rendering, UI events). Systems are made for every Engine from the registrations below, or
// added to one engine with Engine::AddSystem; in every phase they run by ascending priority.
//
// Frame order: BeginFrame (input) -> fixed steps [FixedUpdate, PhysicsStep, AfterFixedStep
// (contact callbacks), fixed-step routines] -> Update -> delayed calls and routines ->
// LateUpdate -> LateFrame (tweens) -> Render -> end-of-frame destroys and scene activations ->
// BetweenFrames (the one platform-service callback queue is delivered here).

#include <functional>
#include <memory>
#include <vector>

namespace kx {

/// Systems must work headless (Application::isHeadless()). They are made after the engine's
/// world (Engine::Current() and the scenes exist) and destroyed after every object, so
/// components may call into them up to their OnDestroy.
class EngineSystem {
 public:
  EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;
  virtual ~EngineSystem() = default;

  /// Lower runs first in each phase.
  virtual int priority() const { return 0; }
  virtual void BeginFrame() {}
  /// Once per fixed step, after every FixedUpdate; `fixedDeltaTime` in seconds.
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  /// After every system's PhysicsStep of the same fixed step.
  virtual void AfterFixedStep() {}
  virtual void LateFrame() {}
  virtual void Render() {}
  virtual void BetweenFrames() {}
};

class EngineSystemRegistry final {
 public:
  using Factory = std::unique_ptr<EngineSystem> (*)();
  /// Adds a factory run by every Engine constructor; KX_ENGINE_SYSTEM calls it.
  static bool Register(Factory factory);
  static const std::vector<Factory>& factories();

 private:
  static std::vector<Factory>& List();
};

}  // namespace kx

#define KX_SYSTEM_CONCAT2(a, b) a##b
#define KX_SYSTEM_CONCAT(a, b) KX_SYSTEM_CONCAT2(a, b)
/// In a system's .cpp: every Engine gets one `Type` (default-constructed).
#define KX_ENGINE_SYSTEM(Type)                                                            \
  namespace {                                                                             \
  const bool KX_SYSTEM_CONCAT(kx_system_registered_, __LINE__) =                          \
      ::kx::EngineSystemRegistry::Register(+[]() -> std::unique_ptr<::kx::EngineSystem> { \
        return std::make_unique<Type>();                                                  \
      });                                                                                 \
  }
