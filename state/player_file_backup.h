#pragma once
// The backup of the player file: a second copy of the last good save, kept beside it so that a
// damaged player file does not cost the player their account. After every successful read or
// write of the player file its bytes are copied (atomically) to the backup; the backup is a
// file of its own, so damage to the one does not reach the other. Only a record that was loaded
// or restored is ever backed up: a new player's first file never replaces an old backup.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "foundation/records/user_data.h"

class PlayerFileBackup final {
 public:
  PlayerFileBackup() = delete;

  /// Where the backup lives (beside the player file).
  static std::filesystem::path Path();
  /// Copies the current player file (known good: just read or written) to the backup. False
  /// (logged) when it could not; the previous backup is then unchanged.
  static bool CopyCurrentFile();
  /// Writes `bytes` (those just written to the player file) to the backup. False (logged) when
  /// it could not; the previous backup is then unchanged.
  static bool Write(std::span<const std::uint8_t> bytes);
  /// True when a backup file is there (readable or not).
  static bool Exists();
  /// The record in the backup; nullopt with `error` when there is none or it cannot be read.
  static std::optional<UserData> Load(std::string* error = nullptr);
  /// Moves an unreadable backup out of the way ("<name>.damaged-<UTC stamp>", never
  /// overwritten) so that a later save does not replace it; it may still be recovered by hand.
  static void MoveAside();
};
