/*
 * Encodes a byte array or a class record as a stream that NrbfReader can read back, appending to a
 * growing byte vector. A byte array is a prefix, the payload and an end mark. A class record has
 * all its members checked before the first byte is produced, so a refusal yields no partial
 * stream. Object and library ids are fixed, as each stream holds one object and at most one
 * library.
 */
#include "engine/io/nrbf_writer.h"

namespace kx {
namespace {

constexpr std::uint8_t kSerializedStreamHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;
constexpr std::uint8_t kArraySinglePrimitive = 0x0F;
constexpr std::uint8_t kBinaryTypePrimitive = 0x00;
constexpr std::uint8_t kPrimitiveByte = 0x02;

// The binary formatter's numbering: the root object takes 1, the first library 2.
constexpr std::int32_t kRootId = 1;
// ReadClassRecord demands a positive library id that differs from the root id.
constexpr std::int32_t kLibraryId = 2;

// The unsigned copy gives plain bit shifts for negative values too: -1 is written as FF FF FF FF.
void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void AppendHeader(std::vector<std::uint8_t>& out) {
  out.push_back(kSerializedStreamHeader);
  AppendInt32(out, kRootId);
  AppendInt32(out, -1);  // HeaderId
  AppendInt32(out, 1);   // MajorVersion
  AppendInt32(out, 0);   // MinorVersion
}

}  // namespace

// Seven bits go out per byte, lowest first, so a length of 300 becomes AC 02. The loop runs at
// least once, which gives an empty text its single zero byte.
void NrbfWriter::AppendLengthPrefixedString(std::vector<std::uint8_t>& out, std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  do {
    std::uint8_t group = length & 0x7F;
    length >>= 7;
    if (length != 0) group |= 0x80;
    out.push_back(group);
  } while (length != 0);
  out.insert(out.end(), text.begin(), text.end());
}

// Exactly length payload bytes must follow, then the end mark; the reader looks for MessageEnd
// right after them.
void NrbfWriter::AppendByteArrayPrefix(std::vector<std::uint8_t>& out, std::int32_t length) {
  AppendHeader(out);
  out.push_back(kArraySinglePrimitive);
  AppendInt32(out, kRootId);
  AppendInt32(out, length);
  out.push_back(kPrimitiveByte);
}

void NrbfWriter::AppendMessageEnd(std::vector<std::uint8_t>& out) {
  out.push_back(kMessageEnd);
}

std::vector<std::uint8_t> NrbfWriter::WriteByteArray(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  // The header takes 17 bytes, the rest of the prefix 10 and the end mark 1, which makes 28.
  out.reserve(bytes.size() + 28);
  AppendByteArrayPrefix(out, static_cast<std::int32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
  AppendMessageEnd(out);
  return out;
}

std::optional<std::vector<std::uint8_t>> NrbfWriter::WriteClassRecord(const NrbfClassRecord& record,
                                                                      std::string* error) {
  for (const NrbfMember& m : record.members) {
    if (NrbfClassRecord::ValueSize(m.type) == 0) {
      if (error) *error = "member " + m.name + " has a type without a fixed size";
      return std::nullopt;
    }
    // The reader keeps such a byte as it finds it, so a record that was read with a Boolean of 2
    // cannot be written back.
    if (m.type == NrbfPrimitiveType::Boolean && m.raw > 1) {
      if (error) *error = "member " + m.name + " is a Boolean that is neither 0 nor 1";
      return std::nullopt;
    }
  }
  std::vector<std::uint8_t> out;
  AppendHeader(out);
  out.push_back(kBinaryLibrary);
  AppendInt32(out, kLibraryId);
  AppendLengthPrefixedString(out, record.libraryName);

  out.push_back(kClassWithMembersAndTypes);
  AppendInt32(out, kRootId);
  AppendLengthPrefixedString(out, record.className);
  AppendInt32(out, static_cast<std::int32_t>(record.members.size()));
  for (const NrbfMember& m : record.members) AppendLengthPrefixedString(out, m.name);
  // All BinaryTypeEnums first, then the additional infos: two runs, not interleaved.
  for (std::size_t i = 0; i < record.members.size(); ++i) out.push_back(kBinaryTypePrimitive);
  for (const NrbfMember& m : record.members) out.push_back(static_cast<std::uint8_t>(m.type));
  AppendInt32(out, kLibraryId);
  for (const NrbfMember& m : record.members) {
    const std::size_t size = NrbfClassRecord::ValueSize(m.type);
    // Just the low bytes of raw are stored, lowest first: an Int16 held as 0xFFFE is written as FE
    // FF, and bits above its size are dropped.
    for (std::size_t i = 0; i < size; ++i)
      out.push_back(static_cast<std::uint8_t>(m.raw >> (8 * i)));
  }
  out.push_back(kMessageEnd);
  return out;
}

}  // namespace kx
