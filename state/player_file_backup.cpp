#include "state/player_file_backup.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/clock.h"
#include "engine/io/json.h"
#include "foundation/save_load_data.h"
#include "state/state_manager.h"

namespace fs = std::filesystem;

namespace {
// Far above any real save (as for the player file itself).
constexpr std::uintmax_t kMaxFileSize = 64u << 20;
}  // namespace

fs::path PlayerFileBackup::Path() {
  return SaveLoadData::PathOf(StateManager::backupFile);
}

bool PlayerFileBackup::KeepCurrentFile() {
  const fs::path file = SaveLoadData::PathOf(SaveLoadData::dataFile);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return true;
  const fs::path backup = Path();
  const fs::path temp = backup.string() + ".tmp";
  fs::remove(temp, ec);
  // A link costs nothing: the save that follows replaces the player file by rename, so the
  // backup keeps the old contents.
  ec.clear();
  fs::create_hard_link(file, temp, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(file, temp, fs::copy_options::overwrite_existing, ec);
  }
  if (!ec) fs::rename(temp, backup, ec);
  if (ec) {
    fs::remove(temp, ec);
    kx::Debug::LogWarning("StateManager: cannot keep a backup of the player file: " + ec.message());
    return false;
  }
  return true;
}

std::optional<UserData> PlayerFileBackup::Load(std::string* error) {
  auto fail = [error](std::string why) -> std::optional<UserData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const fs::path backup = Path();
  std::error_code ec;
  if (!fs::is_regular_file(backup, ec)) return fail("there is no backup");
  if (fs::file_size(backup, ec) > kMaxFileSize || ec) return fail("the backup is too large");
  std::ifstream in(backup, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad()) return fail("cannot read the backup");
  std::string why;
  const auto text = SaveLoadData::DecodeEncryptedFile(bytes, &why);
  if (!text) return fail(why);
  const auto json = kx::Json::Parse(*text, &why);
  if (!json) return fail(why);
  if (!json->is_object()) return fail("the text is not a JSON object");
  UserData record;
  from_json(*json, record);
  return record;
}

void PlayerFileBackup::MoveAside() {
  const fs::path backup = Path();
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(backup, ec))) return;
  const std::string base =
      backup.string() + ".damaged-" + kx::Clock::UtcNow().ToString("yyyyMMdd'T'HHmmss'Z'");
  for (int n = 1; n <= 1000; ++n) {
    const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    fs::rename(backup, candidate, ec);
    if (ec) break;
    kx::Debug::LogWarning("StateManager: unreadable backup moved aside to " + candidate.string());
    return;
  }
  kx::Debug::LogError("StateManager: cannot move the unreadable backup aside");
}
