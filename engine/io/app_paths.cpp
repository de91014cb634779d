/*
 * Picks the folder for the game's written files, with a process-wide override winning over the
 * default, which is worked out from the environment.
 */
#include "engine/io/app_paths.h"

#include <cstdlib>
#include <system_error>

namespace kx {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path DefaultFolder() {
  // A variable set to an empty string counts as unset, so the search goes on to the next
  // candidate.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "kxm";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "kxm";
  return std::filesystem::current_path() / ".kxm";
}

}  // namespace

std::filesystem::path AppPaths::DataFolder() {
  std::filesystem::path folder = Override().empty() ? DefaultFolder() : Override();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

void AppPaths::SetDataFolder(const std::filesystem::path& folder) {
  Override() = folder;
}

}  // namespace kx
