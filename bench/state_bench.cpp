// The player-state holder on a large record: 1,000 inventory and currency operations on a
// 2,000-item player, then one save of the player file (JSON, AES, atomic write, backup copy).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/app_paths.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

namespace {

namespace fs = std::filesystem;

// The switch in Operations picks its case by i % 10, so 1,000 passes run each of the ten cases 100
// times. A count that is not a multiple of ten would favour the lower cases.
constexpr int kOperations = 1000;

// Holds what the benchmarks share. The engine and the tables are members, so they exist before the
// constructor body creates a game object, and they are destroyed after the destructor body has
// run.
struct Fixture {
  Fixture() {
    std::string tmpl = (fs::temp_directory_path() / "kxm-state-bench-XXXXXX").string();
    // mkdtemp writes the unique ending over the six X's inside tmpl itself, so tmpl names the real
    // folder only after this call.
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    folder = tmpl;
    kx::AppPaths::SetDataFolder(folder);
    tables.LoadAll();
    state = kx::GameObject::Create("StateManager")->AddComponent<StateManager>();
    state->UseTables(&tables);
    // Comes last because LargeRecord works through state.
    record = LargeRecord();
  }
  ~Fixture() {
    kx::AppPaths::SetDataFolder({});
    // The error_code overload reports a failed removal without throwing a filesystem error, which
    // in a destructor would end the program.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // 2,000 entries: 600 weapons, 300 each of bodies, wheels, weapon pieces and tools, 100 each
  // of items and generals.
  UserData LargeRecord() {
    state->user = UserData();
    state->FirstRunUserSetting();
    UserData& u = state->user;
    u.fillData = true;
    u.invenWeaponItems.clear();
    u.invenBodyItems.clear();
    u.invenWheelItems.clear();
    u.invenToolItems.clear();
    u.invenGeneralItems.clear();
    // Ids run on across the lists, so the 2,000 entries get distinct values from 2^62 + 1 to 2^62
    // + 2000, inside the signed 64-bit range.
    std::int64_t id = (std::int64_t{1} << 62) + 1;
    auto fill = [&id](std::vector<InvenItem>& list, const std::string& prefix, int count) {
      for (int i = 0; i < count; ++i) {
        InvenItem item;
        item.id = id++;
        // Numbers are not zero-padded: i = 1 gives "WP_KMD_1", so the "WP_KMD_001" added in
        // Operations is a different code.
        item.itemcode = prefix + std::to_string(i);
        // Levels cycle through 1 to 30: i = 29 gives 30, and i = 30 gives 1 again.
        item.level = 1 + i % 30;
        item.exp = i * 7;
        item.parts = i % 5;
        item.isCompleteItem = true;
        item.linkTools = {id, 0, 0, 0};
        list.push_back(std::move(item));
      }
    };
    fill(u.invenWeaponItems, "WP_KMD_", 600);
    fill(u.invenBodyItems, "BD_KMD_02_", 300);
    fill(u.invenWheelItems, "WH_KMD_", 300);
    fill(u.invenWeaponPartItems, "WP_IMT_", 300);
    fill(u.invenToolItems, "TO_WP_", 300);
    fill(u.invenItems, "IT_BDEXP_", 100);
    fill(u.invenGeneralItems, "GE_", 100);
    // u refers to the live state->user, so returning it makes a copy that later operations on the
    // live data leave alone.
    return u;
  }

  // A mix of what a play session does: pieces onto held codes, new weapons and tools with new
  // ids, ticket grants, currencies, removals by id, equipped-copy refreshes.
  void Operations() {
    for (int i = 0; i < kOperations; ++i) {
      switch (i % 10) {
        case 0:
          // Here i is 0, 10, ... 990, so i % 300 yields 30 codes, from BD_KMD_02_0 to
          // BD_KMD_02_290, which LargeRecord has filled in.
          state->AddBodyItem("BD_KMD_02_" + std::to_string(i % 300), state->NewItemId(), 1);
          break;
        case 1:
          state->AddWeaponItem("WP_KMD_001", state->NewItemId());
          break;
        case 2:
          state->AddWeaponItemPart("WP_IMT_" + std::to_string(i % 300), state->NewItemId(), 1, 2);
          break;
        case 3:
          state->AddItem("IT_KMDGacha_003", state->NewItemId(), 1);
          break;
        case 4:
          state->AddNut(100);
          break;
        case 5:
          state->SpendStar(1);
          break;
        case 6:
          state->AddToolItem("TO_WP_019", state->NewItemId());
          break;
        case 7:
          // The highest index is 997 % 500 = 497. Even if the 99 earlier removals each took one
          // weapon and nothing was added, 501 of the 600 would remain.
          state->RemoveWeaponItem(state->user.invenWeaponItems[i % 500].id);
          break;
        case 8:
          state->AddGeneralItem("GE_" + std::to_string(i % 100), state->NewItemId(), 1);
          break;
        case 9:
          state->UpdateUserAllEquipData();
          break;
      }
    }
  }

  fs::path folder;
  kx::Engine engine;
  ResourceManager tables;
  StateManager* state = nullptr;
  UserData record;
};

// Built on the first call and kept until the program exits, so the tables load once for all
// benchmarks.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_OperationsThenSave(benchmark::State& s) {
  Fixture& f = Shared();
  for (auto _ : s) {
    s.PauseTiming();
    // Operations changes the lists, so each iteration starts from a fresh copy of the record; the
    // copy is made while the clock is stopped.
    f.state->user = f.record;
    s.ResumeTiming();
    f.Operations();
    benchmark::DoNotOptimize(f.state->SaveUserData());
  }
}
BENCHMARK(BM_OperationsThenSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_OperationsOnly(benchmark::State& s) {
  Fixture& f = Shared();
  for (auto _ : s) {
    s.PauseTiming();
    f.state->user = f.record;
    s.ResumeTiming();
    f.Operations();
  }
}
BENCHMARK(BM_OperationsOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_SaveOnly(benchmark::State& s) {
  Fixture& f = Shared();
  // Set once, ahead of the loop, so the copy is not part of the measured time.
  f.state->user = f.record;
  for (auto _ : s) benchmark::DoNotOptimize(f.state->SaveUserData());
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same save without the backup copy, for comparison.
void BM_PlayerFileWithoutBackup(benchmark::State& s) {
  Fixture& f = Shared();
  f.state->user = f.record;
  for (auto _ : s) benchmark::DoNotOptimize(SaveLoadData::SaveUserData(f.state->user));
}
BENCHMARK(BM_PlayerFileWithoutBackup)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
