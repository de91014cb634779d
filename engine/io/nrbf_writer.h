#pragma once
// Writes the two MS-NRBF stream shapes the save files use, byte for byte as the .NET binary
// formatter would: a byte array as the root, or one class object with primitive members.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf_class_record.h"

namespace kx {

class NrbfWriter final {
 public:
  /// Header (root 1), ArraySinglePrimitive of Byte (object 1), the bytes, MessageEnd:
  /// 28 bytes plus the data.
  static std::vector<std::uint8_t> WriteByteArray(std::span<const std::uint8_t> bytes);
  /// The same stream built in place: the 27 bytes before the array's `length` bytes, which the
  /// caller appends next, followed by AppendMessageEnd.
  static void AppendByteArrayPrefix(std::vector<std::uint8_t>& out, std::int32_t length);
  static void AppendMessageEnd(std::vector<std::uint8_t>& out);

  /// Header (root 1), BinaryLibrary (library 2), ClassWithMembersAndTypes (object 1, every
  /// member Primitive), the member values, MessageEnd. Nullopt (with `error`) for a member type
  /// that has no fixed size, or a Boolean whose raw value is not 0 or 1.
  static std::optional<std::vector<std::uint8_t>> WriteClassRecord(const NrbfClassRecord& record,
                                                                   std::string* error = nullptr);

  /// Appends a LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first, then
  /// the bytes.
  static void AppendLengthPrefixedString(std::vector<std::uint8_t>& out, std::string_view text);
};

}  // namespace kx
