#pragma once
// One object of a user class as MS-NRBF stores it: its class and library names and its primitive
// members, in stored order, each value as raw little-endian bits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// MS-NRBF PrimitiveTypeEnumeration (only the fixed-size ones can be members here).
enum class NrbfPrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

struct NrbfMember {
  std::string name;
  NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
  /// The value's bits, zero-extended: a Boolean is 0 or 1, a DateTime its 64-bit stored value.
  std::uint64_t raw = 0;

  bool operator==(const NrbfMember&) const = default;
};

struct NrbfClassRecord {
  std::string libraryName;
  std::string className;
  std::vector<NrbfMember> members;

  /// The member of that name, or nullptr.
  const NrbfMember* Find(std::string_view name) const {
    for (const NrbfMember& m : members)
      if (m.name == name) return &m;
    return nullptr;
  }
  bool operator==(const NrbfClassRecord&) const = default;

  /// Bytes a value of `type` takes on disk; 0 for the types a class record here cannot hold
  /// (Char, Decimal and anything unknown).
  static std::size_t ValueSize(NrbfPrimitiveType type) {
    switch (type) {
      case NrbfPrimitiveType::Boolean:
      case NrbfPrimitiveType::Byte:
      case NrbfPrimitiveType::SByte:
        return 1;
      case NrbfPrimitiveType::Int16:
      case NrbfPrimitiveType::UInt16:
        return 2;
      case NrbfPrimitiveType::Int32:
      case NrbfPrimitiveType::UInt32:
      case NrbfPrimitiveType::Single:
        return 4;
      case NrbfPrimitiveType::Int64:
      case NrbfPrimitiveType::UInt64:
      case NrbfPrimitiveType::Double:
      case NrbfPrimitiveType::TimeSpan:
      case NrbfPrimitiveType::DateTime:
        return 8;
      default:
        return 0;
    }
  }
};

}  // namespace kx
