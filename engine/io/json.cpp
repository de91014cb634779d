#include "engine/io/json.h"

namespace kx {

std::string Json::Dump(const OrderedJson& value) {
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::optional<OrderedJson> Json::Parse(std::string_view text, std::string* error) {
  try {
    return OrderedJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace kx
