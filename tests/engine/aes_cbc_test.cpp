#include "engine/io/aes_cbc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> Hex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// NIST SP 800-38A F.2.3 CBC-AES192.Encrypt.
const auto kKey = Hex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b");
const auto kIv = Hex("000102030405060708090a0b0c0d0e0f");
const auto kPlain =
    Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const auto kCipher =
    Hex("4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
        "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd");

TEST(AesCbc, Aes192MatchesNistVectorsAndPadsAFullBlock) {
  const auto cipher = kx::AesCbc::Encrypt(kKey, kIv, kPlain);
  ASSERT_TRUE(cipher.has_value());
  // 64 bytes are whole blocks, so PKCS#7 adds a full block of 0x10 after the NIST blocks.
  ASSERT_EQ(cipher->size(), 80u);
  EXPECT_EQ(std::vector<std::uint8_t>(cipher->begin(), cipher->begin() + 64), kCipher);

  const auto plain = kx::AesCbc::Decrypt(kKey, kIv, *cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, kPlain);
}

TEST(AesCbc, LengthRoundsUpAndKeyLengthPicksTheVariant) {
  for (std::size_t keySize : {16u, 24u, 32u}) {
    const std::vector<std::uint8_t> key(keySize, 0x42);
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u}) {
      const std::vector<std::uint8_t> plain(n, 0x61);
      const auto cipher = kx::AesCbc::Encrypt(key, kIv, plain);
      ASSERT_TRUE(cipher.has_value());
      EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << keySize << " " << n;
      EXPECT_EQ(*kx::AesCbc::Decrypt(key, kIv, *cipher), plain);
    }
  }
  // The variants differ: the same bytes under a 16- and a 24-byte key of the same prefix.
  const auto a = kx::AesCbc::Encrypt(std::vector<std::uint8_t>(16, 1), kIv, kPlain);
  const auto b = kx::AesCbc::Encrypt(std::vector<std::uint8_t>(24, 1), kIv, kPlain);
  EXPECT_NE(*a, *b);
}

TEST(AesCbc, RefusesBadArgumentsAndWrongKeys) {
  std::string error;
  EXPECT_FALSE(kx::AesCbc::Encrypt(std::vector<std::uint8_t>(20, 0), kIv, kPlain, &error));
  EXPECT_NE(error.find("key"), std::string::npos);
  EXPECT_FALSE(kx::AesCbc::Encrypt(kKey, std::vector<std::uint8_t>(8, 0), kPlain, &error));
  EXPECT_NE(error.find("IV"), std::string::npos);
  EXPECT_FALSE(kx::AesCbc::Decrypt(kKey, kIv, std::vector<std::uint8_t>(17, 0), &error));

  const auto cipher = kx::AesCbc::Encrypt(kKey, kIv, Hex("7b2261223a317d"));  // {"a":1}
  auto otherKey = kKey;
  otherKey[0] ^= 1;
  // A wrong key almost always breaks the padding; when it does not, the bytes differ.
  const auto wrong = kx::AesCbc::Decrypt(otherKey, kIv, *cipher, &error);
  if (wrong) {
    EXPECT_NE(*wrong, Hex("7b2261223a317d"));
  }
}

}  // namespace
