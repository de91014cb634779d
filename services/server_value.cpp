/*
 * Reads typed values in layers: Column finds the cell, Inner unwraps it, Text turns it into a
 * string, and the flag and integer readers parse that string. Failure at one layer passes through
 * the next as null or nullopt.
 */
#include "services/server_value.h"

#include <cctype>
#include <charconv>
#include <limits>

// The pointer refers into `row`, so it is valid only while that JSON lives unchanged.
const ServerValue::Json* ServerValue::Column(const Json& row, std::string_view column) {
  if (!row.is_object()) return nullptr;
  const auto it = row.find(std::string(column));
  return it == row.end() ? nullptr : &*it;
}

const ServerValue::Json* ServerValue::Inner(const Json* typed) {
  if (typed == nullptr || !typed->is_object() || typed->empty()) return nullptr;
  return &typed->begin().value();
}

std::optional<std::string> ServerValue::Text(const Json* typed) {
  const Json* v = Inner(typed);
  if (v == nullptr) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_boolean()) return std::string(v->get<bool>() ? "true" : "false");
  if (v->is_number()) return v->dump();
  return std::nullopt;
}

std::optional<bool> ServerValue::ParseFlag(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::optional<std::int64_t> ServerValue::ParseInt64(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "12a" stops before the end, and a value beyond 64 bits sets
  // ec. A leading minus is accepted, a plus sign or space is not.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<bool> ServerValue::Flag(const Json* typed) {
  const auto text = Text(typed);
  return text ? ParseFlag(*text) : std::nullopt;
}

// Reading through 64 bits lets 3000000000 give nullopt instead of wrapping to a negative number.
std::optional<std::int32_t> ServerValue::Int32(const Json* typed) {
  const auto value = Int64(typed);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ServerValue::Int64(const Json* typed) {
  const auto text = Text(typed);
  return text ? ParseInt64(*text) : std::nullopt;
}

// The elements are still typed values, to be passed to Text or Int64, and point into the source
// JSON. An empty list gives an empty vector, not nullopt.
std::optional<std::vector<const ServerValue::Json*>> ServerValue::List(const Json* typed) {
  const Json* v = Inner(typed);
  if (v == nullptr || !v->is_array()) return std::nullopt;
  std::vector<const Json*> out;
  for (const Json& element : *v) out.push_back(&element);
  return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> ServerValue::TextMap(
    const Json* typed) {
  const Json* v = Inner(typed);
  if (v == nullptr || !v->is_object()) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> out;
  for (auto it = v->begin(); it != v->end(); ++it) {
    const auto text = Text(&it.value());
    // One unreadable entry rejects the whole map, so a caller never gets a partial one.
    if (!text) return std::nullopt;
    out.emplace_back(it.key(), *text);
  }
  return out;
}
