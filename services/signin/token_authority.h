#pragma once
// Issues and checks the access tokens that the sign-in stand-ins hand to the game and the
// game-server stand-in verifies: random per-run key, HMAC-SHA-256 signature, expiry. No token
// or key is ever a constant in code, and none is ever logged.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::svc {

/// Which sign-in service vouches for an identity.
enum class Federation { GameServices, Social };

/// The federation's stored name ("gameServices", "social").
std::string_view FederationName(Federation f);

class TokenAuthority final {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// Draws a fresh random signing key; `now` defaults to the system clock.
  explicit TokenAuthority(Clock now = {});
  TokenAuthority(const TokenAuthority&) = delete;
  TokenAuthority& operator=(const TokenAuthority&) = delete;

  /// A token saying that `federation` vouches for `subject` (a plain id: letters, digits, '-'
  /// and '_'; anything else yields ""), valid for `lifetime`.
  std::string Issue(Federation federation, std::string_view subject,
                    std::chrono::seconds lifetime = std::chrono::hours(1)) const;
  /// The subject of a well-signed, unexpired token of `federation`; nullopt otherwise.
  std::optional<std::string> Verify(std::string_view token, Federation federation) const;

  /// `bytes` random bytes from the system's secure source, as lower-case hex.
  static std::string RandomHex(std::size_t bytes);
  /// SHA-256 of `text` as lower-case hex (tokens are stored only as hashes).
  static std::string Sha256Hex(std::string_view text);

 private:
  std::string Sign(std::string_view payload) const;
  std::vector<std::uint8_t> key_;
  Clock now_;
};

}  // namespace kx::svc
