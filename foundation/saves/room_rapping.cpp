/*
 * Turns text into AES-CBC cipher text and back along two separate paths. The byte path takes the
 * caller's key and IV, tests each argument for emptiness in a fixed order, and leaves the length
 * checks and the cipher itself to kx::AesCbc. The string path derives one 16-byte block from a
 * text key, uses it as both key and IV, and carries the cipher text as Base64. Nothing is
 * remembered between calls, so decryption needs exactly the key material that encryption was
 * given.
 */
#include "foundation/saves/room_rapping.h"

#include <array>

#include "engine/io/aes_cbc.h"

namespace {

// The span views the text's own memory without a copy, so it must not outlive the string behind
// `text`.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Missing(std::string* error, const char* argument) {
  if (error) *error = std::string("Value cannot be null. (Parameter '") + argument + "')";
}

// The array starts zeroed and the loop stops at the shorter of the two lengths: "abc" gives 0x61,
// 0x62, 0x63 and thirteen zero bytes, while a 20-byte key loses its last four.
std::array<std::uint8_t, 16> ShortKey(std::string_view key) {
  std::array<std::uint8_t, 16> out{};
  for (std::size_t i = 0; i < out.size() && i < key.size(); ++i)
    out[i] = static_cast<std::uint8_t>(key[i]);
  return out;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::vector<std::uint8_t>& data) {
  std::string out;
  // Each started group of three bytes costs four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    // Packs up to three bytes into 24 bits, the first one highest and absent ones as zero. "Hi"
    // becomes 0x486900, whose 6-bit groups 18, 6 and 36 give "SGk", and the absent third byte
    // turns the last character into "=".
    const std::uint32_t n =
        (static_cast<std::uint32_t>(data[i]) << 16) |
        (i + 1 < data.size() ? static_cast<std::uint32_t>(data[i + 1]) << 8 : 0) |
        (i + 2 < data.size() ? data[i + 2] : 0);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < data.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      int v;
      if (c >= 'A' && c <= 'Z')
        v = c - 'A';
      else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 26;
      else if (c >= '0' && c <= '9')
        v = c - '0' + 52;
      else if (c == '+')
        v = 62;
      else if (c == '/')
        v = 63;
      else if (c == '=' && i + 4 == text.size() && k >= 2)
        v = 0, ++pad;
      else
        return std::nullopt;
      // A "=" is accepted only in the last two places of the final group, and nothing but another
      // "=" may follow it, so "QQ=A" is refused. "QQ==" gives n = 0x410000 and pad = 2, hence the
      // single byte 0x41.
      if (pad > 0 && c != '=') return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> RoomRapping::EncryptStringToBytes(
    std::string_view plainText, std::span<const std::uint8_t> Key, std::span<const std::uint8_t> IV,
    std::string* error) {
  std::vector<std::uint8_t> out;
  if (!EncryptStringToBytes(plainText, Key, IV, out, error)) return std::nullopt;
  return out;
}

bool RoomRapping::EncryptStringToBytes(std::string_view plainText,
                                       std::span<const std::uint8_t> Key,
                                       std::span<const std::uint8_t> IV,
                                       std::vector<std::uint8_t>& out, std::string* error) {
  if (plainText.empty()) {
    Missing(error, "plainText");
    return false;
  }
  if (Key.empty()) {
    Missing(error, "Key");
    return false;
  }
  if (IV.empty()) {
    Missing(error, "IV");
    return false;
  }
  // The cipher text goes behind whatever `out` already holds, which lets a caller put a file
  // prefix there first.
  return kx::AesCbc::EncryptAppend(Key, IV, Bytes(plainText), out, error);
}

std::optional<std::string> RoomRapping::DecryptStringFromBytes(
    std::span<const std::uint8_t> cipherText, std::span<const std::uint8_t> Key,
    std::span<const std::uint8_t> IV, std::string* error) {
  if (cipherText.empty()) {
    Missing(error, "cipherText");
    return std::nullopt;
  }
  if (Key.empty()) {
    Missing(error, "Key");
    return std::nullopt;
  }
  if (IV.empty()) {
    Missing(error, "IV");
    return std::nullopt;
  }
  const auto plain = kx::AesCbc::Decrypt(Key, IV, cipherText, error);
  if (!plain) return std::nullopt;
  std::size_t start = 0;
  // The size test comes first so that a shorter plain text is not indexed past its end.
  if (plain->size() >= 3 && (*plain)[0] == 0xEF && (*plain)[1] == 0xBB && (*plain)[2] == 0xBF)
    start = 3;
  return std::string(plain->begin() + static_cast<std::ptrdiff_t>(start), plain->end());
}

std::optional<std::string> RoomRapping::Encrypt(std::string_view text, std::string_view key) {
  const auto k = ShortKey(key);
  // Unlike EncryptStringToBytes, this path has no emptiness test of its own and passes on no error
  // text.
  const auto cipher = kx::AesCbc::Encrypt(k, k, Bytes(text));
  if (!cipher) return std::nullopt;
  return ToBase64(*cipher);
}

std::optional<std::string> RoomRapping::Decrypt(std::string_view text, std::string_view key) {
  const auto cipher = FromBase64(text);
  if (!cipher) return std::nullopt;
  const auto k = ShortKey(key);
  const auto plain = kx::AesCbc::Decrypt(k, k, *cipher);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}
