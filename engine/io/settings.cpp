/*
 * Holds one JSON object in memory, loads it from the settings file on first use and writes the
 * whole object back after each change. The setters share Put, which stores and then saves; the
 * getters look the key up and check its JSON type before converting. Values is the single way to
 * the data, so even a Save or DeleteKey made first loads the file beforehand. The store is shared
 * and has no lock, so calls must not overlap across threads.
 */
#include "engine/io/settings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/app_paths.h"
#include "engine/io/atomic_file.h"
#include "engine/io/json.h"

namespace kx {
namespace {

constexpr const char* kFileName = "settings.json";

struct Store {
  bool loaded = false;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

Store& TheStore() {
  static Store store;
  return store;
}

nlohmann::ordered_json& Values() {
  Store& s = TheStore();
  if (!s.loaded) {
    // Set before the read, so a missing or unreadable file is tried once and not again on each
    // lookup, until Reload clears the flag.
    s.loaded = true;
    s.values = nlohmann::ordered_json::object();
    std::ifstream in(AppPaths::DataFolder() / kFileName, std::ios::binary);
    if (in) {
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      JsonTextError fault;
      std::optional<nlohmann::ordered_json> parsed =
          ParseJsonText<nlohmann::ordered_json>(text, &fault);
      // The root must be an object, because lookups by key fail on an array or a plain value.
      if (parsed && parsed->is_object()) {
        s.values = std::move(*parsed);
      } else {
        const std::string why = parsed ? "not an object" : fault.Pointer() + " " + fault.message;
        Debug::LogWarning(std::string("settings: unreadable settings file ") + kFileName + " (" +
                          why + ") ignored");
      }
    }
  }
  return s.values;
}

template <typename T>
void Put(std::string_view key, const T& value) {
  Values()[std::string(key)] = value;
  Settings::Save();
}

}  // namespace

void Settings::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}
void Settings::SetInt(std::string_view key, std::int64_t value) {
  Put(key, value);
}
void Settings::SetFloat(std::string_view key, double value) {
  Put(key, value);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  const auto& v = Values();
  auto it = v.find(std::string(key));
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t fallback) {
  const auto& v = Values();
  auto it = v.find(std::string(key));
  // A number saved by SetFloat, even 3.0, is not an integer in JSON terms and gives the fallback.
  return it != v.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

double Settings::GetFloat(std::string_view key, double fallback) {
  const auto& v = Values();
  auto it = v.find(std::string(key));
  // Accepts integers too, so a value saved by SetInt reads back here.
  return it != v.end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::HasKey(std::string_view key) {
  return Values().contains(std::string(key));
}

void Settings::DeleteKey(std::string_view key) {
  Values().erase(std::string(key));
  Save();
}

bool Settings::Save() {
  // A stored text that is not UTF-8 is replaced rather than thrown on.
  return WriteFileAtomically(
      AppPaths::DataFolder() / kFileName,
      Values().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void Settings::Reload() {
  TheStore().loaded = false;
}

}  // namespace kx
