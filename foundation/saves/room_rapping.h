#pragma once
// The encryption of the player and option files: AES in CBC mode with PKCS#7 padding, the key
// length choosing AES-128/192/256 (the save files use 192).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class RoomRapping final {
 public:
  /// Cipher text of the UTF-8 bytes of `plainText` (no byte-order mark). An empty `plainText`,
  /// `Key` or `IV` fails, tested in that order, with an error naming the argument
  /// ("Value cannot be null. (Parameter 'plainText')"); so does a key or IV of a wrong length.
  static std::optional<std::vector<std::uint8_t>> EncryptStringToBytes(
      std::string_view plainText, std::span<const std::uint8_t> Key,
      std::span<const std::uint8_t> IV, std::string* error = nullptr);

  /// The same, appending the cipher text to `out`; false (with `out` unchanged) on the same
  /// errors.
  static bool EncryptStringToBytes(std::string_view plainText, std::span<const std::uint8_t> Key,
                                   std::span<const std::uint8_t> IV, std::vector<std::uint8_t>& out,
                                   std::string* error = nullptr);

  /// The plain text (a leading byte-order mark skipped). Empty `cipherText`, `Key` or `IV` fail
  /// naming the argument; a wrong key or damaged data fails on the padding.
  static std::optional<std::string> DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                                           std::span<const std::uint8_t> Key,
                                                           std::span<const std::uint8_t> IV,
                                                           std::string* error = nullptr);

  /// Base64 of the AES-128-CBC cipher text of `text`; the key and the IV are both the first 16
  /// UTF-8 bytes of `key`, zero-padded. Weak by design (IV = key) and used by no save file.
  static std::optional<std::string> Encrypt(std::string_view text, std::string_view key);
  /// Reverses Encrypt (Base64 in, UTF-8 text out); nullopt for bad Base64 or padding.
  static std::optional<std::string> Decrypt(std::string_view text, std::string_view key);
};
