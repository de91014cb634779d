// Start-up cost of the data service: every table, the localisation and the story data, headless.
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"

namespace {

void BM_LoadAllTables(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  for (auto _ : state) {
    ResourceManager rss;
    const bool ok = rss.LoadAll();
    if (!ok) state.SkipWithError("a table failed to load");
    benchmark::DoNotOptimize(rss.treasureReady);
  }
}
BENCHMARK(BM_LoadAllTables)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CalcDamage(benchmark::State& state) {
  float damage = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(UtilFunction::CalcDamage(damage, 80, 30, 12, 10));
    damage += 0.25f;
  }
}
BENCHMARK(BM_CalcDamage);

}  // namespace
