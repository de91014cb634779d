// The player file is written at every save point on the main thread: measure a large save
// against its unavoidable part (the JSON text and the encryption) in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/app_paths.h"
#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "foundation/records/user_data.h"
#include "foundation/saves/room_rapping.h"
#include "foundation/saves/save_config.h"
#include "foundation/saves/save_load_data.h"

namespace {

UserData LargeUser() {
  UserData u;
  u.accountName = "bench";
  std::int64_t id = std::int64_t{5233041986427387904};
  for (int i = 0; i < 2000; ++i) {
    InvenItem item;
    item.id = id + i * 100'003;
    item.itemcode = (i % 2 ? "WP_KMD_" : "TO_WP_") + std::to_string(i % 400);
    item.exp = i * 7;
    item.parts = i % 13;
    item.level = i % 30;
    item.isCompleteItem = i % 3 == 0;
    item.isNewCheck = i % 5 == 0;
    item.isLinkTool = i % 4 == 0;
    item.linkTools = {item.id + 1, 0, 0, 0};
    (i % 2 ? u.invenWeaponItems : u.invenToolItems).push_back(item);
  }
  return u;
}

std::span<const std::uint8_t> Span(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DataFolder final {
 public:
  DataFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kxm-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
    kx::AppPaths::SetDataFolder(path_);
  }
  ~DataFolder() {
    kx::AppPaths::SetDataFolder({});
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

 private:
  std::filesystem::path path_;
};

void BM_SaveUserData(benchmark::State& state) {
  DataFolder folder;
  const UserData user = LargeUser();
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoadData::SaveUserData(user));
}

// What every save must do whatever the file format: the JSON text and its encryption, with the
// same text writer the save uses.
void BM_JsonDumpPlusAes(benchmark::State& state) {
  const UserData user = LargeUser();
  const std::string key = SaveConfig::KeyText(), iv = SaveConfig::IVText();
  for (auto _ : state) {
    std::string text;
    AppendJsonText(text, user);
    benchmark::DoNotOptimize(RoomRapping::EncryptStringToBytes(text, Span(key), Span(iv)));
  }
}

// The same through a JSON document (to_json + Json::Dump), for comparison.
void BM_JsonDocumentDumpPlusAes(benchmark::State& state) {
  const UserData user = LargeUser();
  const std::string key = SaveConfig::KeyText(), iv = SaveConfig::IVText();
  for (auto _ : state) {
    kx::OrderedJson j;
    to_json(j, user);
    const std::string text = kx::Json::Dump(j);
    benchmark::DoNotOptimize(RoomRapping::EncryptStringToBytes(text, Span(key), Span(iv)));
  }
}

// The file write alone (temporary file, fsync, rename) for bytes of the same size.
void BM_AtomicWriteOnly(benchmark::State& state) {
  DataFolder folder;
  SaveLoadData::SaveUserData(LargeUser());
  const auto path = SaveLoadData::PathOf(SaveLoadData::dataFile);
  const auto size = std::filesystem::file_size(path);
  const std::vector<std::uint8_t> bytes(size, 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(kx::WriteFileAtomically(path, bytes));
}

void BM_LoadUserData(benchmark::State& state) {
  DataFolder folder;
  SaveLoadData::SaveUserData(LargeUser());
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoadData::LoadUserData());
}

}  // namespace

BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_JsonDumpPlusAes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();
BENCHMARK(BM_JsonDocumentDumpPlusAes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();
BENCHMARK(BM_AtomicWriteOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LoadUserData)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
