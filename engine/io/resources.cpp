/*
 * Turns a relative content name into a path under one root folder, then reads or probes the file
 * there. ReadText and Exists both go through Resolve, so a refused name looks the same to their
 * callers as a missing file. The root is worked out afresh on each Resolve, so SetRoot takes
 * effect from the next call.
 */
#include "engine/io/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kx {
namespace {

std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

}  // namespace

std::filesystem::path Resources::Root() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("KXM_RESOURCES"); env && *env) return env;
  return KXM_DEFAULT_DATA_DIR;
}

void Resources::SetRoot(const std::filesystem::path& root) {
  RootOverride() = root;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relative) {
  if (relative.empty()) return std::nullopt;
  std::filesystem::path result = Root();
  std::string part;
  // Judges one whole part at a time: "a..b" passes while "a/../b" is refused. Empty and "." parts
  // add nothing, so "a//./b" gives the same path as "a/b".
  auto flush = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") result /= part;
    part.clear();
    return true;
  };
  if (relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  if (relative.size() >= 2 && relative[1] == ':') return std::nullopt;  // a drive letter
  for (char c : relative) {
    if (c == '/' || c == '\\') {
      if (!flush()) return std::nullopt;
    } else {
      part += c;
    }
  }
  // The last part has no separator after it to trigger this.
  if (!flush()) return std::nullopt;
  return result;
}

std::optional<std::string> Resources::ReadText(std::string_view relative) {
  const auto path = Resolve(relative);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

bool Resources::Exists(std::string_view relative) {
  const auto path = Resolve(relative);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

}  // namespace kx
