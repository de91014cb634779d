// Start-up from "Start" to "Title" ready, headless, with every service of the Init scene: the
// engine made, the boot scenes loaded, each service's init run frame by frame, "Title" loaded
// and the language set.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/app_paths.h"
#include "engine/io/settings.h"

namespace {

bool TitleReady() {
  return kx::SceneManager::IsLoaded("Title") && kx::Debug::HasLine("Call Title");
}

void BM_BootToTitle(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kxm-boot-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  kx::AppPaths::SetDataFolder(folder);
  kx::Settings::Reload();
  std::int64_t frames = 0;
  for (auto _ : state) {
    kx::Debug::ClearRecent();
    auto engine = std::make_unique<kx::Engine>(kx::EngineOptions{});
    kx::SceneManager::LoadScene("Start");
    frames = 0;
    while (!TitleReady() && frames < 2000) {
      engine->Step();
      ++frames;
    }
    if (!TitleReady()) state.SkipWithError("start-up did not reach \"Title\"");
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BootToTitle)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
