#pragma once
// An equality filter for schema reads, updates and deletes: every condition must hold. The
// server adds "belongs to the logged-in account" to every filter itself.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx::svc {

class Where final {
 public:
  using Json = nlohmann::ordered_json;

  Where& Equal(const std::string& column, const std::string& text);
  Where& Equal(const std::string& column, const char* text) {
    return Equal(column, std::string(text));
  }
  Where& Equal(const std::string& column, std::int32_t number);
  Where& Equal(const std::string& column, bool flag);

  /// (column, typed value) pairs in the order added.
  const std::vector<std::pair<std::string, Json>>& Conditions() const { return conditions_; }

 private:
  std::vector<std::pair<std::string, Json>> conditions_;
};

}  // namespace kx::svc
