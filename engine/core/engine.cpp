/*
 * Sets up and tears down the engine and drives its frames. The constructor resets the shared time,
 * application and screen state, then creates the world, the scheduler and the registered systems.
 * Step scales the frame time once and passes control between world, scheduler and systems in a
 * fixed order, running as many fixed steps as the accumulated time allows.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <random>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

namespace kx {

namespace {

// The engine constructed last. Each engine restores its predecessor when destroyed, so nested
// engines must go in reverse order.
Engine* g_engine = nullptr;

// Rounding slack when comparing accumulated frame time with the fixed step: 60 frames of 1/60 s
// must give exactly 50 steps of 0.02 s.
constexpr double kFixedStepSlack = 1e-9;

}  // namespace

std::vector<EngineSystemRegistry::Factory>& EngineSystemRegistry::List() {
  // Registrations run during static initialisation, whose order across source files is not fixed.
  // A function-local static exists by the first call.
  static std::vector<Factory> list;
  return list;
}

bool EngineSystemRegistry::Register(Factory factory) {
  List().push_back(factory);
  return true;
}

const std::vector<EngineSystemRegistry::Factory>& EngineSystemRegistry::factories() {
  return List();
}

Engine::Engine(EngineOptions options) : options_(options), previous_(g_engine) {
  Time::state() = Time::State{};
  Application::state().quit = false;
  Application::state().headless = options_.headless;
  Screen::Reset();
  Random::InitState(options_.randomSeed ? *options_.randomSeed : std::random_device{}());
  world_ = std::make_unique<World>();
  scheduler_ = std::make_unique<RoutineScheduler>();
  // Set before the factories run, so that a system being constructed can already use
  // Engine::Current().
  g_engine = this;
  for (EngineSystemRegistry::Factory make : EngineSystemRegistry::factories()) AddSystem(make());
}

Engine::~Engine() {
  scheduler_->Clear();
  world_->Shutdown();
  scheduler_->Clear();  // routines started by OnDestroy callbacks
  world_.reset();
  scheduler_.reset();
  // Cleared on both sides of the systems' destruction, because a GetSystem call from a system's
  // destructor could fill it again.
  systemCache_.clear();
  systems_.clear();
  systemCache_.clear();
  g_engine = previous_;
}

Engine* Engine::Current() {
  return g_engine;
}

EngineSystem* Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  // Cached answers include null, which would hide the system being added.
  systemCache_.clear();
  systems_.push_back(std::move(system));
  // Stable, so systems of equal priority keep the order in which they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
  return raw;
}

void Engine::Step() {
  Step(options_.frameSeconds);
}

void Engine::Step(double frameSeconds) {
  if (inFrame_) {
    Debug::LogError("Engine::Step refused: a frame is already running");
    return;
  }
  inFrame_ = true;
  {
    World::BusyScope busy(*world_);
    Time::State& t = Time::state();
    const double unscaled =
        std::clamp(frameSeconds, 0.0, static_cast<double>(Time::maximumDeltaTime()));
    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(unscaled);
    t.deltaTime = static_cast<float>(unscaled * t.timeScale);
    t.unscaledTime += unscaled;
    t.time += unscaled * t.timeScale;

    for (const auto& s : systems_) s->BeginFrame();
    world_->RunStarts();
    fixedAccumulator_ += unscaled * t.timeScale;
    RunFixedSteps();
    // Repeated so that starts queued by the fixed steps run before the first update.
    world_->RunStarts();
    world_->RunUpdate();
    scheduler_->RunInvokes();
    scheduler_->ResumeFrame();
    world_->RunLateUpdate();
    for (const auto& s : systems_) s->LateFrame();
    for (const auto& s : systems_) s->Render();
    world_->EndOfFrame();
    for (const auto& s : systems_) s->BetweenFrames();
    world_->FlushDestroys();
  }
  inFrame_ = false;
}

void Engine::RunFixedSteps() {
  Time::State& t = Time::state();
  const double step = t.fixedDeltaTime;
  // With a step of 0.02 s and 0.05 s accumulated, two steps run and 0.01 s carries over.
  while (fixedAccumulator_ + kFixedStepSlack >= step) {
    fixedAccumulator_ -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    world_->RunFixedUpdate();
    for (const auto& s : systems_) s->PhysicsStep(t.fixedDeltaTime);
    for (const auto& s : systems_) s->AfterFixedStep();
    scheduler_->ResumeFixedStep();
    t.inFixedStep = false;
  }
  // The slack can start a step marginally early and leave a tiny negative remainder.
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

}  // namespace kx
