// Frame cost of the engine core: many live behaviours, many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/routine/routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 10000;
constexpr int kSceneRoots = 30000;

kx::EngineOptions QuietOptions() {
  kx::Debug::SetEcho(false);
  kx::EngineOptions options;
  options.randomSeed = 1;
  return options;
}

class Spinner final : public kx::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Idle final : public kx::Component {};

kx::Routine Forever(int* resumes) {
  for (;;) {
    co_await kx::NextFrame{};
    ++*resumes;
  }
}

kx::Routine Sleep(int* resumes) {
  for (;;) {
    co_await kx::WaitSeconds{1.0e7f};  // far beyond any run of this bench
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

// 10,000 routines sleeping far beyond the measured frames: one whole frame, none of them due.
void BM_FrameWithTenThousandSleepingRoutines(benchmark::State& state) {
  kx::Engine engine(QuietOptions());
  int resumes = 0;
  kx::Component* owner = kx::GameObject::Create("Owner")->AddComponent<Spinner>();
  for (int i = 0; i < kObjects; ++i) owner->StartRoutine(Sleep(&resumes));
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
  if (resumes != 0) state.SkipWithError("a sleeping routine woke");
}
BENCHMARK(BM_FrameWithTenThousandSleepingRoutines)->Unit(benchmark::kMicrosecond);

// Stopping 10,000 running routines one by one, in the order they were started.
void BM_StopTenThousandRoutinesOneByOne(benchmark::State& state) {
  kx::Engine engine(QuietOptions());
  int resumes = 0;
  kx::Component* owner = kx::GameObject::Create("Owner")->AddComponent<Spinner>();
  std::vector<kx::RoutineHandle> handles;
  handles.reserve(kObjects);
  for (auto _ : state) {
    state.PauseTiming();
    handles.clear();
    for (int i = 0; i < kObjects; ++i) handles.push_back(owner->StartRoutine(Forever(&resumes)));
    state.ResumeTiming();
    for (const kx::RoutineHandle& h : handles) owner->StopRoutine(h);
    state.PauseTiming();
    engine.Step();  // frees the stopped frames
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_StopTenThousandRoutinesOneByOne)->Unit(benchmark::kMillisecond);

// Unloading a scene of 30,000 root objects (each OnDisable / OnDestroy, then freed).
void BM_UnloadSceneOfThirtyThousandRoots(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<kx::Engine>(QuietOptions());
    const std::string name = kx::SceneManager::GetActiveScene()->name();
    for (int i = 0; i < kSceneRoots; ++i) kx::GameObject::Create("Obj")->AddComponent<Idle>();
    engine->Step();
    kx::SceneManager::UnloadSceneAsync(name);
    state.ResumeTiming();
    engine->Step();  // the unload runs at the end of this frame
    state.PauseTiming();
    if (kx::SceneManager::IsLoaded(name)) state.SkipWithError("the scene was not unloaded");
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSceneRoots);
}
BENCHMARK(BM_UnloadSceneOfThirtyThousandRoots)->Unit(benchmark::kMillisecond);

// The floor of the unload: freeing 30,000 heap objects with a name each, in order.
void BM_FreeThirtyThousandPlainObjects(benchmark::State& state) {
  struct Plain {
    std::string name = "Obj";
    int ticks = 0;
  };
  std::vector<std::unique_ptr<Plain>> objects;
  for (auto _ : state) {
    state.PauseTiming();
    objects.clear();
    for (int i = 0; i < kSceneRoots; ++i) objects.push_back(std::make_unique<Plain>());
    state.ResumeTiming();
    for (auto& o : objects) o.reset();
    benchmark::DoNotOptimize(objects.data());
  }
  state.SetItemsProcessed(state.iterations() * kSceneRoots);
}
BENCHMARK(BM_FreeThirtyThousandPlainObjects)->Unit(benchmark::kMillisecond);

// Making handles: every Ref constructed asks whether the engine is noting handle offsets (a
// thread-local test). Measured against a plain pair of 32-bit numbers, the handle's own layout.
constexpr int kHandles = 100000;

void BM_ConstructHandles(benchmark::State& state) {
  kx::Engine engine(QuietOptions());
  kx::GameObject* target = kx::GameObject::Create("Target");
  std::vector<kx::Ref<kx::GameObject>> handles(kHandles);
  for (auto _ : state) {
    for (auto& h : handles) std::construct_at(&h, target);
    benchmark::DoNotOptimize(handles.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_ConstructHandles)->Unit(benchmark::kMicrosecond);

// Empty handles take no table look-up: what is left is the thread-local test alone.
void BM_ConstructEmptyHandles(benchmark::State& state) {
  std::vector<kx::Ref<kx::GameObject>> handles(kHandles);
  for (auto _ : state) {
    for (auto& h : handles) std::construct_at(&h);
    benchmark::DoNotOptimize(handles.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_ConstructEmptyHandles)->Unit(benchmark::kMicrosecond);

void BM_ConstructPlainPairs(benchmark::State& state) {
  struct Pair {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  const std::vector<std::uint32_t> generations(16, 3);
  std::vector<Pair> pairs(kHandles);
  for (auto _ : state) {
    for (auto& p : pairs) std::construct_at(&p, Pair{7, generations[7]});
    benchmark::DoNotOptimize(pairs.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_ConstructPlainPairs)->Unit(benchmark::kMicrosecond);

}  // namespace
