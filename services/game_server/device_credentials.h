#pragma once
// What the game-server stand-in keeps on the device between runs: the login token and the guest
// id. One small JSON file, readable and writable only by the user; never logged.

#include <filesystem>
#include <string>

namespace kx::svc {

class DeviceCredentials final {
 public:
  /// `path` empty keeps everything in memory (tests).
  explicit DeviceCredentials(std::filesystem::path path);
  DeviceCredentials(const DeviceCredentials&) = delete;
  DeviceCredentials& operator=(const DeviceCredentials&) = delete;

  const std::string& Token() const { return token_; }
  const std::string& GuestId() const { return guestId_; }
  void SetToken(std::string token);
  void SetGuestId(std::string guestId);
  /// Forgets the token (log-out); the guest id stays.
  void ClearToken();

 private:
  void Load();
  void Save() const;
  std::filesystem::path path_;
  std::string token_;
  std::string guestId_;
};

}  // namespace kx::svc
