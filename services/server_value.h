#pragma once
// Reading the game server's typed values ({"S": "12"}, {"BOOL": true}, {"L": [...]}, {"M": {...}}).
// A value is read by the position of its one member, never by its type name, and through its
// text form: flags from "true"/"false" in either letter case, numbers from decimal text, so that
// 64-bit ids stay exact. Every reader gives nullopt for a missing or unreadable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ServerValue final {
 public:
  using Json = nlohmann::ordered_json;

  ServerValue() = delete;

  /// The column `column` of `row` (a typed value), or nullptr when the row lacks it.
  static const Json* Column(const Json& row, std::string_view column);
  /// The inner value of a typed value: its first member's value; nullptr when it has none.
  static const Json* Inner(const Json* typed);

  /// The text form of a typed value (a number or flag written as text).
  static std::optional<std::string> Text(const Json* typed);
  static std::optional<bool> Flag(const Json* typed);
  static std::optional<std::int32_t> Int32(const Json* typed);
  static std::optional<std::int64_t> Int64(const Json* typed);
  /// The typed elements of a list value.
  static std::optional<std::vector<const Json*>> List(const Json* typed);
  /// The entries of a map value, in the reply's order, each value as text.
  static std::optional<std::vector<std::pair<std::string, std::string>>> TextMap(const Json* typed);

  // Column shorthands.
  static std::optional<std::string> Text(const Json& row, std::string_view column) {
    return Text(Column(row, column));
  }
  static std::optional<bool> Flag(const Json& row, std::string_view column) {
    return Flag(Column(row, column));
  }
  static std::optional<std::int32_t> Int32(const Json& row, std::string_view column) {
    return Int32(Column(row, column));
  }
  static std::optional<std::int64_t> Int64(const Json& row, std::string_view column) {
    return Int64(Column(row, column));
  }

  /// Parsers of the text forms.
  static std::optional<bool> ParseFlag(std::string_view text);
  static std::optional<std::int64_t> ParseInt64(std::string_view text);
};
