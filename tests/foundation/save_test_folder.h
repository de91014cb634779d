/*
 * Gives each save test an empty folder of its own and sets the shared data folder, key, IV and
 * clock before the test body runs. Afterwards it puts these settings back and deletes the folder,
 * so tests do not influence one another.
 */
#pragma once
// A fixture for save-file tests: a fresh data folder, a fixed key and IV, a pinned clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/app_paths.h"
#include "engine/io/clock.h"
#include "foundation/saves/save_config.h"
#include "foundation/saves/save_load_data.h"

class SaveTestFolder : public ::testing::Test {
 public:
  // 24 bytes, the key length of AES-192; the IV has 16, one block. The byte-exact tests hold
  // cipher bytes made with both.
  static constexpr const char* kTestKey = "TestKey-0123456789abcdef";
  static constexpr const char* kTestIV = "TestIV-ABCDEFGHI";

 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kxm-save-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    folder_ = tmpl;
    kx::AppPaths::SetDataFolder(folder_);
    ASSERT_TRUE(SaveConfig::SetKeyText(kTestKey));
    ASSERT_TRUE(SaveConfig::SetIVText(kTestIV));
    kx::Clock::SetNow(kx::DateTime(2024, 1, 15, 12, 0, 0, 0, kx::DateTimeKind::Utc));
    kx::Debug::ClearRecent();
  }
  void TearDown() override {
    kx::Clock::UseRealTime();
    SaveConfig::Reset();
    kx::AppPaths::SetDataFolder({});
    std::error_code ec;
    // The error_code form does not throw when deletion fails.
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path PathOf(std::string_view file) const { return SaveLoadData::PathOf(file); }
  // A missing file reads as empty.
  static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  /// Files in the folder whose names start with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified; tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
};
