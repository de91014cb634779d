#pragma once
// Read-only game content under data/, reached by relative path ("tables/item.json").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

class Resources final {
 public:
  /// The content root: set by SetRoot, else $KXM_RESOURCES, else the build's data/ folder.
  static std::filesystem::path Root();
  static void SetRoot(const std::filesystem::path& root);

  /// Resolves a relative content path; both '/' and '\\' separate parts. Refuses (nullopt) an
  /// absolute path or one with a ".." part, so content names can never leave the content root.
  static std::optional<std::filesystem::path> Resolve(std::string_view relative);
  /// The whole file as text, or nullopt when refused, missing or unreadable.
  static std::optional<std::string> ReadText(std::string_view relative);
  static bool Exists(std::string_view relative);
};

}  // namespace kx
