#pragma once
// AES in CBC mode with PKCS#7 padding (OpenSSL EVP). The key length picks the variant: 16 bytes
// AES-128, 24 bytes AES-192, 32 bytes AES-256; the IV is always one 16-byte block.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kx {

class AesCbc final {
 public:
  static constexpr std::size_t BlockSize = 16;

  /// Cipher text of `plain`: its length rounded up to the next multiple of 16, a whole extra
  /// block when it is one already. Nullopt (with `error`) for a bad key or IV length.
  static std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv,
                                                          std::span<const std::uint8_t> plain,
                                                          std::string* error = nullptr);
  /// Encrypt, appending the cipher text to `out` (a file's bytes built in one buffer). False,
  /// with `out` unchanged, on the same errors.
  static bool EncryptAppend(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> plain, std::vector<std::uint8_t>& out,
                            std::string* error = nullptr);
  /// Plain text of `cipher`. Nullopt (with `error`) for a bad key or IV length, a cipher text
  /// that is not whole blocks, or padding that does not check out (wrong key, damaged data).
  static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv,
                                                          std::span<const std::uint8_t> cipher,
                                                          std::string* error = nullptr);
};

}  // namespace kx
