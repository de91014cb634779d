/*
 * Checks a binary reader and writer against byte sequences spelled out in hex. Two kinds of stream
 * are covered, a byte array and a class record with primitive members, along with the
 * length-prefixed strings they use for names. Written streams must match the expected bytes and
 * read back to the same value. Damaged or different ones must be refused with an error text, and
 * for that the tests patch or cut a good stream at known offsets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Spaces only group the digits and are dropped first, so they may stand anywhere. Two digits make
// a byte, and an odd digit left at the end is ignored.
Bytes Hex(std::string_view hex) {
  Bytes out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The header is 17 bytes long, so the first record of a stream starts at offset 17.
const Bytes kHeader = Hex("00 01000000 FFFFFFFF 01000000 00000000");

TEST(Nrbf, ByteArrayStreamIsThePublishedLayout) {
  const Bytes payload = {0xDE, 0xAD, 0xBE, 0xEF, 0x00};
  const Bytes stream = kx::NrbfWriter::WriteByteArray(payload);
  const Bytes expected = Cat({kHeader, Hex("0F 01000000 05000000 02"), payload, Hex("0B")});
  EXPECT_EQ(stream, expected);
  // The overhead is fixed: 17 bytes of header, 10 for the record's tag, id, length and element
  // type, and 1 for the closing 0B.
  EXPECT_EQ(stream.size(), payload.size() + 28);

  std::string error;
  const auto back = kx::NrbfReader::ReadByteArray(stream, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, payload);
  EXPECT_EQ(*kx::NrbfReader::ReadByteArray(kx::NrbfWriter::WriteByteArray({})), Bytes{});
}

TEST(Nrbf, ByteArrayReaderRefusesAnythingElse) {
  const Bytes good = kx::NrbfWriter::WriteByteArray(Bytes(40, 0x11));
  struct Case {
    const char* what;
    Bytes data;
  };
  // The handwritten cases each depart from a valid stream in one respect. The long length is
  // 2147483647 in little-endian order with two bytes behind it, so it has to be checked against
  // the data that is left.
  std::vector<Case> cases = {
      {"empty", {}},
      {"header only", kHeader},
      {"length past the data", Cat({kHeader, Hex("0F 01000000 FFFFFF7F 02 1111 0B")})},
      {"negative length", Cat({kHeader, Hex("0F 01000000 FFFFFFFF 02 0B")})},
      {"not bytes", Cat({kHeader, Hex("0F 01000000 01000000 08 11111111 0B")})},
      {"other root id", Cat({kHeader, Hex("0F 02000000 01000000 02 11 0B")})},
      {"other version",
       Cat({Hex("00 01000000 FFFFFFFF 02000000 00000000"), Hex("0F 01000000 01000000 02 11 0B")})},
      {"other record", Cat({kHeader, Hex("10 01000000 01000000 0A 0B")})},
      {"no MessageEnd", Cat({kHeader, Hex("0F 01000000 01000000 02 11")})},
      {"bytes after MessageEnd", Cat({good, Hex("00")})},
  };
  // Starts at 1 because the empty stream is already listed. Steps of 7 through the 68 bytes cut
  // inside the header, the record and the payload.
  for (std::size_t cut = 1; cut < good.size(); cut += 7)
    cases.push_back({"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(kx::NrbfReader::ReadByteArray(c.data, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(Nrbf, LengthPrefixedStringLengths) {
  struct Case {
    std::size_t length;
    const char* prefix;
  };
  // Each prefix byte carries 7 bits, the lowest group first, with the top bit set while more
  // follow. 200 is 1 * 128 + 72, so it is written as 72 + 128 = C8 and then 01. The lengths sit on
  // both sides of each point where the prefix grows.
  const Case cases[] = {{0, "00"},
                        {1, "01"},
                        {127, "7F"},
                        {128, "80 01"},
                        {200, "C8 01"},
                        {16383, "FF 7F"},
                        {16384, "80 80 01"},
                        {2097151, "FF FF 7F"},
                        {2097152, "80 80 80 01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    Bytes out;
    kx::NrbfWriter::AppendLengthPrefixedString(out, text);
    const Bytes prefix = Hex(c.prefix);
    ASSERT_EQ(out.size(), prefix.size() + c.length);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(prefix.size())), prefix);
    std::size_t pos = 0;
    std::string back;
    ASSERT_TRUE(kx::NrbfReader::ReadLengthPrefixedString(out, pos, back));
    EXPECT_EQ(pos, out.size());
    EXPECT_EQ(back, text);
  }
  // Lengths count UTF-8 bytes, not characters.
  Bytes out;
  kx::NrbfWriter::AppendLengthPrefixedString(out, "\xED\x95\x9C\xEA\xB8\x80");
  EXPECT_EQ(out, Hex("06 ED959C EAB880"));

  // 2^31-1 is the largest length; a sixth group or a larger fifth one is refused, and so is a
  // length that runs past the data.
  std::string text;
  // The fifth byte holds the bits from 28 up. With 07 the length is exactly 2^31-1 and fails only
  // for lack of data, while 08 would set bit 31.
  for (const char* bad : {"FF FF FF FF 07", "FF FF FF FF 08", "80 80 80 80 80 01", "05 41 41"}) {
    const Bytes data = Hex(bad);
    std::size_t pos = 0;
    EXPECT_FALSE(kx::NrbfReader::ReadLengthPrefixedString(data, pos, text)) << bad;
    // A failed read must leave the position where it was.
    EXPECT_EQ(pos, 0u);
  }
}

// Values are held as raw 64-bit patterns whatever their type. The count is the Int32 -2, stored as
// 0xFFFFFFFE without sign extension. The members take 8, 1 and 4 bytes in the stream, so a wrong
// width would shift what follows.
kx::NrbfClassRecord SampleRecord() {
  kx::NrbfClassRecord r;
  r.libraryName = "Lib";
  r.className = "Sample";
  r.members = {{"when", kx::NrbfPrimitiveType::DateTime, 0x48D8C7D6A64E4000},
               {"flag", kx::NrbfPrimitiveType::Boolean, 1},
               {"count", kx::NrbfPrimitiveType::Int32, 0xFFFFFFFE}};
  return r;
}

TEST(Nrbf, ClassRecordLayoutAndRoundTrip) {
  const auto stream = kx::NrbfWriter::WriteClassRecord(SampleRecord());
  ASSERT_TRUE(stream.has_value());
  // Names, member kinds and primitive types come in three separate runs, and the values follow
  // only after the library id. Numbers are little-endian, so the count appears as FEFFFFFF.
  const Bytes expected =
      Cat({kHeader, Hex("0C 02000000 03 4C6962"), Hex("05 01000000 06 53616D706C65 03000000"),
           Hex("04 7768656E 04 666C6167 05 636F756E74"), Hex("00 00 00"), Hex("0D 01 08"),
           Hex("02000000"), Hex("00404EA6D6C7D848 01 FEFFFFFF"), Hex("0B")});
  EXPECT_EQ(*stream, expected);

  std::string error;
  const auto back = kx::NrbfReader::ReadClassRecord(*stream, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, SampleRecord());
  ASSERT_NE(back->Find("count"), nullptr);
  EXPECT_EQ(back->Find("count")->raw, 0xFFFFFFFEu);
  EXPECT_EQ(back->Find("none"), nullptr);
}

TEST(Nrbf, ClassRecordReaderRefusesAnythingElse) {
  const Bytes good = *kx::NrbfWriter::WriteClassRecord(SampleRecord());
  // Works on a copy, so a case holds one changed byte and the good stream stays intact for the
  // next.
  auto patched = [&](std::size_t at, std::uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  // Offsets into the sample stream: 17 library record, 26 class record, 38 member count,
  // 58 first member type, 61 first primitive type, 64 class library id, 76 the flag's value.
  struct Case {
    const char* what;
    Bytes data;
  };
  std::vector<Case> cases = {
      {"byte-array stream", kx::NrbfWriter::WriteByteArray(Bytes{1, 2, 3})},
      {"no library record", patched(17, 0x0D)},
      {"class without types", patched(26, 0x03)},
      {"huge member count", patched(38, 0x7F)},
      {"member of class type", patched(58, 0x04)},
      {"string member", patched(61, 0x12)},
      {"decimal member", patched(61, 0x05)},
      {"unknown library", patched(64, 0x07)},
      {"bytes after MessageEnd", Cat({good, Hex("0B")})},
  };
  // This record has many small fields, so it is cut at each length from 0 to one byte short of the
  // end.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    cases.push_back({"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(kx::NrbfReader::ReadClassRecord(c.data, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  // The refusal works both ways: a valid class record is no byte array either.
  EXPECT_FALSE(kx::NrbfReader::ReadByteArray(good).has_value());

  // A Boolean byte of another writer is kept as read, for its reader to judge.
  const auto two = kx::NrbfReader::ReadClassRecord(patched(76, 0x02));
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->Find("flag")->raw, 2u);
}

}  // namespace
