/*
 * Holds two strings in memory and mirrors them to one JSON file: the constructor reads the file
 * once, and each setter rewrites the whole of it through Save. An empty path switches off both
 * reading and writing, so the object then works purely in memory. When a write fails, the new
 * value still stays in use for this run.
 */
#include "services/game_server/device_credentials.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/io/atomic_file.h"

namespace kx::svc {

DeviceCredentials::DeviceCredentials(std::filesystem::path path) : path_(std::move(path)) {
  Load();
}

void DeviceCredentials::Load() {
  if (path_.empty()) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  // A file left readable by others (copied by hand, say) is closed down again.
  std::error_code ec;
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace, ec);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad text parses to a discarded value, which is_object() rejects
  // along with arrays and plain values.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    Debug::LogWarning("server credentials file unreadable; starting signed out");
    return;
  }
  if (auto it = doc.find("token"); it != doc.end() && it->is_string()) token_ = *it;
  if (auto it = doc.find("guestId"); it != doc.end() && it->is_string()) guestId_ = *it;
}

void DeviceCredentials::Save() const {
  if (path_.empty()) return;
  const nlohmann::json doc{{"token", token_}, {"guestId", guestId_}};
  if (!WriteFileAtomically(path_, doc.dump()))
    Debug::LogWarning("server credentials could not be saved");
}

void DeviceCredentials::SetToken(std::string token) {
  token_ = std::move(token);
  Save();
}

void DeviceCredentials::SetGuestId(std::string guestId) {
  guestId_ = std::move(guestId);
  Save();
}

void DeviceCredentials::ClearToken() {
  token_.clear();
  Save();
}

}  // namespace kx::svc
