#pragma once
// A strict reader for the two MS-NRBF stream shapes the save files use. Anything else (another
// record, a length that runs past the data, bytes after MessageEnd) is refused with an error;
// it never reads outside the given bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/io/nrbf_class_record.h"

namespace kx {

class NrbfReader final {
 public:
  /// The bytes of a stream whose root is a byte array (header, ArraySinglePrimitive of Byte,
  /// MessageEnd). Nullopt with a reason in `error` otherwise.
  static std::optional<std::vector<std::uint8_t>> ReadByteArray(std::span<const std::uint8_t> data,
                                                                std::string* error = nullptr);

  /// The object of a stream whose root is one class object with primitive members (header,
  /// BinaryLibrary, ClassWithMembersAndTypes naming that library, its values, MessageEnd).
  /// Nullopt with a reason in `error` otherwise.
  static std::optional<NrbfClassRecord> ReadClassRecord(std::span<const std::uint8_t> data,
                                                        std::string* error = nullptr);

  /// Reads one LengthPrefixedString at `pos` (advanced past it). False for a length prefix longer
  /// than 5 bytes or above 2^31-1, or a length that runs past the data.
  static bool ReadLengthPrefixedString(std::span<const std::uint8_t> data, std::size_t& pos,
                                       std::string& out);
};

}  // namespace kx
