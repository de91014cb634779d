/*
 * Encrypts and decrypts whole buffers with AES-CBC through OpenSSL's EVP interface. The public
 * methods are thin wrappers over Run, which checks the sizes, drives one cipher context and
 * appends the result to the caller's vector. Encrypt and Decrypt hand it an empty vector and drop
 * that on failure, while EncryptAppend passes the caller's buffer through, so Run restores the
 * vector's length when the cipher fails.
 */
#include "engine/io/aes_cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace kx {
namespace {

// Lets unique_ptr free the context on each return path of Run.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const EVP_CIPHER* CipherFor(std::size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

bool Run(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
         std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher) return fail("AES key must be 16, 24 or 32 bytes");
  if (iv.size() != AesCbc::BlockSize) return fail("AES IV must be 16 bytes");
  // An empty cipher text passes this test but fails in the final step, which needs a padded block.
  if (!encrypt && input.size() % AesCbc::BlockSize != 0)
    return fail("cipher text is not a whole number of blocks");
  // The EVP calls take and report lengths as int; leaving one block spare keeps the padded total
  // within an int too.
  if (input.size() > static_cast<std::size_t>(INT32_MAX) - AesCbc::BlockSize)
    return fail("data too long");

  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return fail("cannot create a cipher context");
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return fail("cannot set up the cipher");
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7

  const std::size_t start = out.size();
  // Update and final together write at most one block more than the input. Encrypting 20 bytes
  // reserves 36, writes 16, then a padded tail of 16, and the vector is cut to 32. The input must
  // not lie inside out, as the resize may move its storage.
  out.resize(start + input.size() + AesCbc::BlockSize);
  int written = 0;
  int tail = 0;
  const bool ok = EVP_CipherUpdate(ctx.get(), out.data() + start, &written, input.data(),
                                   static_cast<int>(input.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx.get(), out.data() + start + written, &tail) == 1;
  if (!ok) {
    out.resize(start);
    return fail(encrypt ? "cipher failed" : "bad padding (wrong key or damaged data)");
  }
  out.resize(start + static_cast<std::size_t>(written + tail));
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> AesCbc::Encrypt(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> plain,
                                                         std::string* error) {
  std::vector<std::uint8_t> out;
  if (!Run(true, key, iv, plain, out, error)) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> AesCbc::Decrypt(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> cipher,
                                                         std::string* error) {
  std::vector<std::uint8_t> out;
  if (!Run(false, key, iv, cipher, out, error)) return std::nullopt;
  return out;
}

bool AesCbc::EncryptAppend(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::vector<std::uint8_t>& out,
                           std::string* error) {
  return Run(true, key, iv, plain, out, error);
}

}  // namespace kx
