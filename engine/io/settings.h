#pragma once
// Stored key-value settings (the engine's player preferences): one JSON file in the data folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

class Settings final {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, std::int64_t value);
  static void SetFloat(std::string_view key, double value);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0);
  static double GetFloat(std::string_view key, double fallback = 0.0);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  /// Writes the file now (each Set also saves; this is for callers that want to be sure).
  static bool Save();
  /// Forgets what is held in memory, so the next read loads the file again (tests, folder change).
  static void Reload();
};

}  // namespace kx
