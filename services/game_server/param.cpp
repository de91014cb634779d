/*
 * Turns C++ values into tagged JSON; every Add here ends in AddTyped, which stores the result
 * under the column name. List elements carry their own tags, so the numbers 1 and 2 become {"L":
 * [{"N": "1"}, {"N": "2"}]}.
 */
#include "services/game_server/param.h"

namespace kx::svc {

Param& Param::Add(const std::string& column, const std::string& text) {
  return AddTyped(column, Json{{"S", text}});
}

Param& Param::Add(const std::string& column, std::int32_t number) {
  return AddTyped(column, Json{{"N", std::to_string(number)}});
}

Param& Param::Add(const std::string& column, bool flag) {
  return AddTyped(column, Json{{"BOOL", flag}});
}

Param& Param::Add(const std::string& column, const std::vector<bool>& flags) {
  Json list = Json::array();
  for (bool f : flags) list.push_back(Json{{"BOOL", f}});
  return AddTyped(column, Json{{"L", std::move(list)}});
}

Param& Param::Add(const std::string& column, const std::vector<std::int32_t>& numbers) {
  Json list = Json::array();
  for (std::int32_t n : numbers) list.push_back(Json{{"N", std::to_string(n)}});
  return AddTyped(column, Json{{"L", std::move(list)}});
}

Param& Param::Add(const std::string& column,
                  const std::vector<std::pair<std::string, std::string>>& map) {
  Json m = Json::object();
  // A repeated key keeps its first position and takes the last value.
  for (const auto& [k, v] : map) m[k] = Json{{"S", v}};
  return AddTyped(column, Json{{"M", std::move(m)}});
}

Param& Param::AddTyped(const std::string& column, Json typed) {
  // Stores the value unchecked. Adding a column again replaces its value but leaves it at its
  // original place in the order.
  values_[column] = std::move(typed);
  return *this;
}

}  // namespace kx::svc
