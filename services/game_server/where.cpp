/*
 * Builds the filter's condition list, wrapping each value in the typed form that stored columns
 * use. Each call appends and returns the same object, so calls chain.
 */
#include "services/game_server/where.h"

namespace kx::svc {

Where& Where::Equal(const std::string& column, const std::string& text) {
  conditions_.emplace_back(column, Json{{"S", text}});
  return *this;
}

Where& Where::Equal(const std::string& column, std::int32_t number) {
  conditions_.emplace_back(column, Json{{"N", std::to_string(number)}});
  return *this;
}

Where& Where::Equal(const std::string& column, bool flag) {
  conditions_.emplace_back(column, Json{{"BOOL", flag}});
  return *this;
}

}  // namespace kx::svc
