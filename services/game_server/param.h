#pragma once
// Column values sent with an insert or update, in the order the caller adds them. Each value is
// kept as a typed value ({"S": ...}, {"N": ...}, {"BOOL": ...}, {"L": [...]}, {"M": {...}}); the
// server checks every name and type against the table before anything is stored.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx::svc {

class Param final {
 public:
  using Json = nlohmann::ordered_json;

  /// Text (also 64-bit ids and amounts, as decimal text). A second Add of a column replaces it.
  Param& Add(const std::string& column, const std::string& text);
  Param& Add(const std::string& column, const char* text) { return Add(column, std::string(text)); }
  Param& Add(const std::string& column, std::int32_t number);
  Param& Add(const std::string& column, bool flag);
  Param& Add(const std::string& column, const std::vector<bool>& flags);
  Param& Add(const std::string& column, const std::vector<std::int32_t>& numbers);
  /// A map of text to text, in the given order.
  Param& Add(const std::string& column,
             const std::vector<std::pair<std::string, std::string>>& map);
  /// A value already in typed form (tests and tools).
  Param& AddTyped(const std::string& column, Json typed);

  const Json& Values() const { return values_; }
  bool Empty() const { return values_.empty(); }
  void Clear() { values_ = Json::object(); }

 private:
  Json values_ = Json::object();
};

}  // namespace kx::svc
