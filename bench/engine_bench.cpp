// Frame cost of the engine core: many live behaviours, many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/routine/routine.h"

namespace {

constexpr int kObjects = 10000;

class Spinner final : public kx::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

kx::Routine Forever(int* resumes) {
  for (;;) {
    co_await kx::NextFrame{};
    ++*resumes;
  }
}

// 10,000 objects with one updating component each: one whole frame.
void BM_FrameWithTenThousandObjects(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  kx::EngineOptions options;
  options.randomSeed = 1;
  kx::Engine engine(options);
  for (int i = 0; i < kObjects; ++i) kx::GameObject::Create("Obj")->AddComponent<Spinner>();
  engine.Step();  // Start runs once, outside the measured frames
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameWithTenThousandObjects)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting a frame each: one whole frame resumes all of them.
void BM_FrameWithTenThousandRoutines(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  kx::EngineOptions options;
  options.randomSeed = 1;
  kx::Engine engine(options);
  int resumes = 0;
  kx::Component* owner = kx::GameObject::Create("Owner")->AddComponent<Spinner>();
  for (int i = 0; i < kObjects; ++i) owner->StartRoutine(Forever(&resumes));
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
  if (resumes < kObjects) state.SkipWithError("routines did not resume");
}
BENCHMARK(BM_FrameWithTenThousandRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
