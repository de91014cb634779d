/*
 * Decodes two fixed stream layouts, a byte array and a single class object, and refuses at the
 * first deviation. Both readers lay an Input cursor over the data, take the header, then the
 * records in their set order, and finish with End. Input remembers its first failure and turns
 * later reads into no-ops, so most calls here go unchecked; the state is tested only where a value
 * read earlier is about to be relied on. Refuse then hands the stored reason to the caller.
 */
#include "engine/io/nrbf_reader.h"

namespace kx {
namespace {

// The writer keeps its own copy of these marks, and the two sets must agree for one to read what
// the other wrote.
constexpr std::uint8_t kSerializedStreamHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;
constexpr std::uint8_t kArraySinglePrimitive = 0x0F;
constexpr std::uint8_t kBinaryTypePrimitive = 0x00;
constexpr std::uint8_t kPrimitiveByte = 0x02;

// Bounds-checked cursor over the stream; the first failure sticks and carries its reason.
class Input final {
 public:
  explicit Input(std::span<const std::uint8_t> data) : data_(data) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

  // An empty error_ is what ok() takes for success; the position suffix keeps the stored text
  // non-empty whatever the reason given. The false return lets a caller fail and return in one
  // statement.
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why) + " (at byte " + std::to_string(pos_) + ")";
    return false;
  }
  bool Byte(std::uint8_t& out, const char* what) {
    if (!ok()) return false;
    if (remaining() < 1) return Fail(std::string("stream ends inside ") + what);
    out = data_[pos_++];
    return true;
  }
  bool Expect(std::uint8_t value, const char* what) {
    std::uint8_t b = 0;
    if (!Byte(b, what)) return false;
    if (b != value) {
      // Steps back so that the reported offset is that of the mismatched byte and not the one
      // after it.
      --pos_;
      return Fail(std::string("expected ") + what);
    }
    return true;
  }
  bool Int32(std::int32_t& out, const char* what) {
    if (!ok()) return false;
    if (remaining() < 4) return Fail(std::string("stream ends inside ") + what);
    std::uint32_t v = 0;
    // Shifting makes the result independent of the host's byte order. The bytes FF FF FF FF give
    // -1, the header id that Header demands.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  // Size must not exceed 8, the width of the result; ValueSize keeps to that. Nothing is
  // sign-extended: an Int16 of -1 comes out as 0xFFFF.
  bool Raw(std::size_t size, std::uint64_t& out, const char* what) {
    if (!ok()) return false;
    if (remaining() < size) return Fail(std::string("stream ends inside ") + what);
    out = 0;
    for (std::size_t i = 0; i < size; ++i)
      out |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += size;
    return true;
  }
  bool Bytes(std::size_t size, std::vector<std::uint8_t>& out, const char* what) {
    if (!ok()) return false;
    if (remaining() < size) return Fail(std::string("stream ends inside ") + what);
    out.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
               data_.begin() + static_cast<std::ptrdiff_t>(pos_ + size));
    pos_ += size;
    return true;
  }
  bool String(std::string& out, const char* what) {
    if (!ok()) return false;
    // The cursor is passed by reference and moves only on success, so a failure is reported at the
    // start of the string's length prefix.
    if (!NrbfReader::ReadLengthPrefixedString(data_, pos_, out))
      return Fail(std::string("bad length-prefixed string for ") + what);
    return true;
  }

  // SerializationHeaderRecord as the binary formatter writes it; gives the root id.
  bool Header(std::int32_t& rootId) {
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!Expect(kSerializedStreamHeader, "the stream header")) return false;
    if (!Int32(rootId, "the header") || !Int32(headerId, "the header") ||
        !Int32(major, "the header") || !Int32(minor, "the header"))
      return false;
    if (rootId <= 0) return Fail("header root id is not positive");
    if (headerId != -1 || major != 1 || minor != 0)
      return Fail("unsupported stream header (version or header id)");
    return true;
  }
  bool End() {
    if (!Expect(kMessageEnd, "MessageEnd")) return false;
    if (!AtEnd()) return Fail("bytes after MessageEnd");
    return true;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::string error_;
};

// T appears only in the return type and cannot be deduced, hence the explicit argument at each
// call.
template <class T>
std::optional<T> Refuse(const Input& in, std::string* error) {
  if (error) *error = in.error();
  return std::nullopt;
}

}  // namespace

// The length comes in groups of seven bits, lowest first, with the high bit set while more follow:
// AC 02 is 44 + (2 << 7) = 300. On failure neither pos nor out is changed.
bool NrbfReader::ReadLengthPrefixedString(std::span<const std::uint8_t> data, std::size_t& pos,
                                          std::string& out) {
  std::uint32_t length = 0;
  std::size_t p = pos;
  for (int group = 0;; ++group) {
    if (group == 5 || p >= data.size()) return false;
    const std::uint8_t b = data[p++];
    // The fifth group may carry only the top 3 bits of a 31-bit length.
    if (group == 4 && (b & 0xF8) != 0) return false;
    length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
    if ((b & 0x80) == 0) break;
  }
  // Subtracting is free of overflow because p is at most the data's size here, whereas p + length
  // could wrap on a narrow size type.
  if (length > data.size() - p) return false;
  out.assign(reinterpret_cast<const char*>(data.data() + p), length);
  pos = p + length;
  return true;
}

std::optional<std::vector<std::uint8_t>> NrbfReader::ReadByteArray(
    std::span<const std::uint8_t> data, std::string* error) {
  Input in(data);
  std::int32_t rootId = 0, objectId = 0, length = 0;
  if (!in.Header(rootId)) return Refuse<std::vector<std::uint8_t>>(in, error);
  if (!in.Expect(kArraySinglePrimitive, "ArraySinglePrimitive") ||
      !in.Int32(objectId, "the array record") || !in.Int32(length, "the array record"))
    return Refuse<std::vector<std::uint8_t>>(in, error);
  if (objectId != rootId) in.Fail("array object id is not the root id");
  if (in.ok() && length < 0) in.Fail("negative array length");
  in.Expect(kPrimitiveByte, "a byte array");
  // Length, then MessageEnd: refuse a length that would run past the data before copying.
  if (in.ok() && static_cast<std::size_t>(length) + 1 > in.remaining())
    in.Fail("array length " + std::to_string(length) + " runs past the data");
  std::vector<std::uint8_t> bytes;
  // A negative length has already failed above, so Bytes returns before the huge value of the cast
  // can matter.
  in.Bytes(static_cast<std::size_t>(length), bytes, "the array");
  // One test covers all the unchecked steps above, since End also fails when an earlier error is
  // stored.
  if (!in.End()) return Refuse<std::vector<std::uint8_t>>(in, error);
  return bytes;
}

std::optional<NrbfClassRecord> NrbfReader::ReadClassRecord(std::span<const std::uint8_t> data,
                                                           std::string* error) {
  Input in(data);
  NrbfClassRecord record;
  std::int32_t rootId = 0, libraryId = 0, objectId = 0, count = 0, memberLibrary = 0;
  if (!in.Header(rootId)) return Refuse<NrbfClassRecord>(in, error);

  in.Expect(kBinaryLibrary, "BinaryLibrary");
  in.Int32(libraryId, "the library record");
  if (in.ok() && libraryId <= 0) in.Fail("library id is not positive");
  in.String(record.libraryName, "the library name");

  in.Expect(kClassWithMembersAndTypes, "ClassWithMembersAndTypes");
  in.Int32(objectId, "the class record");
  if (in.ok() && objectId != rootId) in.Fail("class object id is not the root id");
  if (in.ok() && objectId == libraryId) in.Fail("class object id equals the library id");
  in.String(record.className, "the class name");
  in.Int32(count, "the member count");
  // Each member needs at least a name byte, a type byte, an info byte and a value byte.
  if (in.ok() && (count < 0 || static_cast<std::size_t>(count) > in.remaining() / 4))
    in.Fail("member count " + std::to_string(count) + " does not fit the data");
  // The count must be proven before the resize below: a negative or inflated one would ask for an
  // enormous allocation. With 40 bytes left, at most 10 members pass.
  if (!in.ok()) return Refuse<NrbfClassRecord>(in, error);

  // The stream is laid out by column, with all names, then all type bytes, then all values, so the
  // members are created first and filled in over several passes.
  record.members.resize(static_cast<std::size_t>(count));
  for (NrbfMember& m : record.members) in.String(m.name, "a member name");
  for (std::int32_t i = 0; i < count && in.ok(); ++i)
    in.Expect(kBinaryTypePrimitive, "a primitive member type");
  for (NrbfMember& m : record.members) {
    std::uint8_t type = 0;
    if (!in.Byte(type, "the member types")) break;
    // The byte may match no enumerator; ValueSize gives 0 for such a value, and the member is
    // refused before its size is needed.
    m.type = static_cast<NrbfPrimitiveType>(type);
    if (NrbfClassRecord::ValueSize(m.type) == 0) {
      in.Fail("member " + m.name + " has an unsupported primitive type " + std::to_string(type));
      break;
    }
  }
  in.Int32(memberLibrary, "the class library id");
  // The class record repeats the id of the library record before it, which ties the two together.
  if (in.ok() && memberLibrary != libraryId) in.Fail("class names a library that was not given");
  // A Boolean byte other than 0 or 1 is kept as read: its reader decides what it means.
  for (NrbfMember& m : record.members)
    if (!in.Raw(NrbfClassRecord::ValueSize(m.type), m.raw, "the member values")) break;
  if (!in.End()) return Refuse<NrbfClassRecord>(in, error);
  return record;
}

}  // namespace kx
