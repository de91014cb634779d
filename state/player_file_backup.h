#pragma once
// The backup of the player file: a second copy of the last good save, kept beside it so that a
// damaged player file does not cost the player their account. Before each save the current
// file (which was read or written successfully) becomes the backup, so the backup is always a
// complete save, one save point behind at most.

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/user_data.h"

class PlayerFileBackup final {
 public:
  PlayerFileBackup() = delete;

  /// Where the backup lives (beside the player file).
  static std::filesystem::path Path();
  /// Makes the current player file the backup (hard link, else a copy; replaced atomically).
  /// Does nothing when there is no player file. False (logged) when it could not.
  static bool KeepCurrentFile();
  /// The record in the backup; nullopt with `error` when there is none or it cannot be read.
  static std::optional<UserData> Load(std::string* error = nullptr);
  /// Moves an unreadable backup out of the way ("<name>.damaged-<UTC stamp>", never
  /// overwritten) so that a later save does not replace it; it may still be recovered by hand.
  static void MoveAside();
};
