/*
 * Copies the player file's bytes into a second file and turns that file back into a record. Both
 * writers hand one complete buffer to the atomic writer: CopyCurrentFile reads it from disk first,
 * while Write takes what the caller already holds. Load reads, decodes, parses and converts in
 * that order and stops at the first step that reports a failure. The functions share only the
 * path, so the caller decides when to load, move aside or write.
 */
#include "state/player_file_backup.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/atomic_file.h"
#include "engine/io/clock.h"
#include "engine/io/json.h"
#include "foundation/saves/save_load_data.h"
#include "state/state_manager.h"

namespace fs = std::filesystem;

namespace {
// Far above any real save (as for the player file itself).
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// The size is checked before the buffer is allocated, so an oversized file costs no memory;
// exactly 64 MiB is still accepted. A directory counts as no file.
std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "there is no such file";
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileSize) {
    error = ec ? "cannot read its size" : "the file is too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after it was measured fails here. An empty file passes and gives an empty
  // vector, not nullopt.
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

fs::path PlayerFileBackup::Path() {
  return SaveLoadData::PathOf(StateManager::backupFile);
}

bool PlayerFileBackup::CopyCurrentFile() {
  std::string error;
  const auto bytes = ReadFile(SaveLoadData::PathOf(SaveLoadData::dataFile), error);
  // A failed read fills error and a failed write leaves it empty, which is how the warning tells
  // the two apart.
  if (!bytes || !kx::WriteFileAtomically(Path(), *bytes)) {
    kx::Debug::LogWarning("StateManager: cannot copy the player file to its backup" +
                          (error.empty() ? std::string() : ": " + error));
    return false;
  }
  return true;
}

bool PlayerFileBackup::Write(std::span<const std::uint8_t> bytes) {
  if (!kx::WriteFileAtomically(Path(), bytes)) {
    kx::Debug::LogWarning("StateManager: cannot write the backup of the player file");
    return false;
  }
  return true;
}

bool PlayerFileBackup::Exists() {
  std::error_code ec;
  // The link itself is examined, so a symbolic link whose target is gone still counts as a backup.
  return fs::exists(fs::symlink_status(Path(), ec));
}

std::optional<UserData> PlayerFileBackup::Load(std::string* error) {
  auto fail = [error](std::string why) -> std::optional<UserData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string why;
  const auto bytes = ReadFile(Path(), why);
  if (!bytes) return fail(why);
  const auto text = SaveLoadData::DecodeEncryptedFile(*bytes, &why);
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
  // The first free name wins: the plain stamp, then "-2", "-3" and so on to "-1000". The check
  // comes before the rename because a rename can replace an existing file. A failed rename ends
  // the search.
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
