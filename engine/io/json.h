#pragma once
// JSON for stored records: member order kept (nlohmann::ordered_json), compact text, and 64-bit
// integers read and written exactly (never through a double, which holds only 53 bits).

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kx {

using OrderedJson = nlohmann::ordered_json;

/// nlohmann's message without its "[json.exception....] " prefix.
std::string JsonMessage(const char* what);

/// Where and why a text is not a usable JSON document: the member names and element indexes
/// leading to the fault (empty for the top level), the byte, and nlohmann's message without its
/// "[json.exception....] " prefix.
struct JsonTextError {
  std::vector<std::variant<std::string, std::size_t>> path;
  std::size_t byte = 0;
  std::string message;
  /// True for a fault in the syntax; false for a value no document may hold (a number too large
  /// for a double, say).
  bool syntax = true;

  /// The path as a JSON pointer ("/objects/2/position/0", "" for the top level).
  std::string Pointer() const;
};

/// Parses `text` into `J` (nlohmann::json or ordered_json) without throwing: every nlohmann
/// fault, a syntax error or a number out of range alike, comes back as nullopt with `error`.
template <class J>
std::optional<J> ParseJsonText(std::string_view text, JsonTextError* error = nullptr);
extern template std::optional<nlohmann::json> ParseJsonText(std::string_view, JsonTextError*);
extern template std::optional<OrderedJson> ParseJsonText(std::string_view, JsonTextError*);

/// At most `maxBytes` of `value`'s text, nesting below `maxDepth` shown as "...": safe to put
/// in an error line whatever the value holds (a deeply nested value would exhaust the stack of
/// a full dump).
std::string QuoteJson(const nlohmann::json& value, int maxDepth = 3, std::size_t maxBytes = 80);

class Json final {
 public:
  /// Compact text, no blanks or line breaks between tokens, non-ASCII kept as UTF-8. Invalid UTF-8
  /// in a string is replaced with U+FFFD rather than failing the whole record.
  static std::string Dump(const OrderedJson& value);

  /// Parses a whole text. Nullopt (and `error`, when given) for malformed text; never throws.
  static std::optional<OrderedJson> Parse(std::string_view text, std::string* error = nullptr);

  /// Reads member `name` of `object` into `out` when it is present and of a fitting type; leaves
  /// `out` untouched (and returns false) when the member is missing, null or does not fit, so a
  /// record keeps its defaults for what a stored text lacks.
  /// Integers: only JSON integers within the range of T (a number written with a fraction or an
  /// exponent is accepted only when it is whole and below 2^53, where a double is still exact).
  /// Enumerations are read as their underlying integers.
  template <class T>
  static bool ReadMember(const OrderedJson& object, std::string_view name, T& out) {
    if (!object.is_object()) return false;
    const auto it = object.find(name);
    if (it == object.end()) return false;
    return ReadValue(*it, out);
  }

  /// `value` into `out` under the same rules as ReadMember.
  template <class T>
  static bool ReadValue(const OrderedJson& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) return false;
      out = value.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (!ReadValue(value, raw)) return false;
      out = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return ReadInteger(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!value.is_number()) return false;
      out = value.get<T>();
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!value.is_string()) return false;
      out = value.get_ref<const std::string&>();
      return true;
    } else {
      static_assert(sizeof(T) == 0, "Json::ReadValue: unsupported type");
    }
  }

 private:
  template <class T>
  static bool ReadInteger(const OrderedJson& value, T& out) {
    if (value.is_number_unsigned()) {
      const std::uint64_t v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(v);
      return true;
    }
    if (value.is_number_integer()) {
      const std::int64_t v = value.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return false;
      } else {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
      }
      out = static_cast<T>(v);
      return true;
    }
    if (value.is_number_float()) {
      const double d = value.get<double>();
      constexpr double kExact = 9007199254740992.0;  // 2^53
      if (!(std::fabs(d) <= kExact) || std::trunc(d) != d) return false;
      if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
      out = static_cast<T>(d);
      return true;
    }
    return false;
  }
};

}  // namespace kx
