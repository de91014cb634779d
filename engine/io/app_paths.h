#pragma once
// Where the game keeps what it writes (saves, settings, the local server database).

#include <filesystem>

namespace kx {

class AppPaths final {
 public:
  /// The data folder: set by `--data-dir`, else $XDG_DATA_HOME/kxm, else ~/.local/share/kxm.
  /// Created on first use.
  static std::filesystem::path DataFolder();
  /// Overrides the data folder (the `--data-dir` option, tests). Empty restores the default.
  static void SetDataFolder(const std::filesystem::path& folder);
};

}  // namespace kx
