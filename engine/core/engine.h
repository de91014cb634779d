#pragma once
// The engine: owns the object world, the routine scheduler and the plugged-in systems, and runs
// one frame per Step in the order of engine_system.h. One engine runs at a time; making one
// resets time, the quit request and the scenes (the app and the test harness make it).

#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"

namespace kx {

class World;
class RoutineScheduler;

struct EngineOptions {
  /// No window, audio or video device.
  bool headless = true;
  /// The frame time of Step() without an argument, in seconds.
  double frameSeconds = 1.0 / 60.0;
  /// Seed of kx::Random; unset draws one from the device.
  std::optional<std::uint32_t> randomSeed;
};

class Engine final {
 public:
  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Unloads every scene (OnDisable / OnDestroy run), then removes the systems.
  ~Engine();

  static Engine* Current();

  /// Runs one frame of the configured frame time.
  void Step();
  /// Runs one frame lasting `frameSeconds` of unscaled time (capped at
  /// Time::maximumDeltaTime()).
  void Step(double frameSeconds);
  double frameSeconds() const { return options_.frameSeconds; }
  void SetFrameSeconds(double seconds) { options_.frameSeconds = seconds; }
  /// True while Step runs.
  bool inFrame() const { return inFrame_; }

  /// Adds a system to this engine; it runs by its priority from the next phase on.
  EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system);
  /// The first system of type T, or null.
  template <class T>
  T* GetSystem() const {
    // Asked many times a frame (cameras, queries): the answer is kept until the list changes.
    for (const auto& [type, found] : systemCache_)
      if (type == &typeid(T)) return static_cast<T*>(found);
    T* found = nullptr;
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        found = t;
        break;
      }
    systemCache_.emplace_back(&typeid(T), found);
    return found;
  }

 private:
  void RunFixedSteps();

  EngineOptions options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<RoutineScheduler> scheduler_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<std::pair<const std::type_info*, void*>> systemCache_;
  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace kx
