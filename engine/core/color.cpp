/*
 * Converts colours to and from JSON, writing four numbers and reading three or four numbers or a
 * hex string; other shapes throw a type error.
 */
#include "engine/core/color.h"

#include <cstdlib>
#include <string>

namespace kx {

void to_json(nlohmann::json& j, const Color& c) {
  j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}

void from_json(const nlohmann::json& j, Color& c) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() == 4 ? j[3].get<float>() : 1.0f};
    return;
  }
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    // Checked first because strtoul reads bad digits as 0 instead of failing.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (shapeOk) {
      const auto channel = [&text](std::size_t at) {
        return static_cast<float>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
      };
      // "#FF8000" gives 1, about 0.502 and 0, with alpha 1; nine characters add an alpha pair.
      c = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
      return;
    }
  }
  throw nlohmann::json::type_error::create(
      302, "expected [r, g, b, a] or \"#RRGGBB\", found " + j.dump(), &j);
}

}  // namespace kx
