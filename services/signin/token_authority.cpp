/*
 * Builds and checks self-contained text tokens: Issue joins the fields with dots and appends an
 * HMAC over them, and Verify recomputes that HMAC before it reads any field. Both use key_, which
 * the constructor draws at random, so a token verifies only with the instance that issued it.
 * Expiry is judged by the same injectable clock that set it.
 */
#include "services/signin/token_authority.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>

namespace kx::svc {
namespace {

// Byte 0x3f becomes "3f": the high four bits pick the first digit, the low four the second.
std::string Hex(const unsigned char* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

// Keeps dots out of the subject, because Verify splits the payload at them. The cap of 128 keeps
// an issued token well below Verify's limit of 512.
bool PlainId(std::string_view s) {
  if (s.empty() || s.size() > 128) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

}  // namespace

std::string_view FederationName(Federation f) {
  return f == Federation::GameServices ? "gameServices" : "social";
}

TokenAuthority::TokenAuthority(Clock now) : key_(32), now_(std::move(now)) {
  // Calling an empty std::function throws, so the default clock is filled in before Issue or
  // Verify can need it.
  if (!now_) now_ = [] { return std::chrono::system_clock::now(); };
  // RAND_bytes returns 1 on success; on anything else the constructor throws, so no instance
  // exists without a random key.
  if (RAND_bytes(key_.data(), static_cast<int>(key_.size())) != 1)
    throw std::runtime_error("no secure random source");
}

std::string TokenAuthority::RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
    throw std::runtime_error("no secure random source");
  return Hex(buf.data(), buf.size());
}

std::string TokenAuthority::Sha256Hex(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  return Hex(md, len);
}

std::string TokenAuthority::Sign(std::string_view payload) const {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
       reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), md, &len);
  return Hex(md, len);
}

// Token text: "<federation>.<subject>.<expiry seconds>.<nonce>.<signature>".
std::string TokenAuthority::Issue(Federation federation, std::string_view subject,
                                  std::chrono::seconds lifetime) const {
  if (!PlainId(subject)) return {};
  const auto expiry =
      std::chrono::duration_cast<std::chrono::seconds>((now_() + lifetime).time_since_epoch())
          .count();
  std::string payload = std::string(FederationName(federation)) + "." + std::string(subject) + "." +
                        std::to_string(expiry) + "." + RandomHex(8);
  return payload + "." + Sign(payload);
}

std::optional<std::string> TokenAuthority::Verify(std::string_view token,
                                                  Federation federation) const {
  // The signature is hex and has no dot, so the last dot is where it starts.
  const auto dot = token.rfind('.');
  if (dot == std::string_view::npos || token.size() > 512) return std::nullopt;
  const std::string_view payload = token.substr(0, dot);
  const std::string_view signature = token.substr(dot + 1);
  const std::string expected = Sign(payload);
  // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both; its
  // running time does not tell where they differ.
  if (signature.size() != expected.size() ||
      CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  // Signed by us, so the parts are as Issue wrote them.
  const auto p1 = payload.find('.');
  const auto p2 = payload.find('.', p1 + 1);
  const auto p3 = payload.find('.', p2 + 1);
  if (p1 == std::string_view::npos || p2 == std::string_view::npos || p3 == std::string_view::npos)
    return std::nullopt;
  // The signature alone is not enough: a token issued for the other federation is signed with the
  // same key.
  if (payload.substr(0, p1) != FederationName(federation)) return std::nullopt;
  std::int64_t expiry = 0;
  const std::string_view e = payload.substr(p2 + 1, p3 - p2 - 1);
  if (std::from_chars(e.data(), e.data() + e.size(), expiry).ec != std::errc()) return std::nullopt;
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(now_().time_since_epoch()).count();
  // The expiry second itself is too late: with expiry 1000 a token passes at 999 and fails at
  // 1000.
  if (now >= expiry) return std::nullopt;
  // For a payload starting "social.ab12.", p1 is 6 and p2 is 11, so this takes 4 characters from
  // position 7: "ab12".
  return std::string(payload.substr(p1 + 1, p2 - p1 - 1));
}

}  // namespace kx::svc
