#pragma once
// The local player identity that the sign-in stand-ins vouch for: a random id made once and kept
// in a file only the user can read.

#include <filesystem>
#include <string>

namespace kx::svc {

class LocalIdentity final {
 public:
  /// The id kept in `file`, made (and saved) on first use. An unreadable file gets a new id.
  static std::string LoadOrCreate(const std::filesystem::path& file);
};

}  // namespace kx::svc
