/*
 * Turns colour text and JSON arrays into the renderer's value types, and colour channels into
 * bytes. JSON colour strings go through the same parser as direct calls. The parser reports bad
 * text as an empty optional, while the JSON readers turn it into a type error that quotes the
 * offending value.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/render_types.h"

#include <string>

#include <nlohmann/json.hpp>

namespace kx {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<RenderColor> RenderColor::Parse(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]);
      const int lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.502. With six digits the
      // loop never reaches channels[3], so alpha stays 1.
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return RenderColor{channels[0], channels[1], channels[2], channels[3]};
  }
  struct Named {
    std::string_view name;
    RenderColor color;
  };
  static constexpr Named kNames[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},   {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
  };
  // Names match exactly, so "Red" fails; empty text also ends here and finds nothing.
  for (const Named& n : kNames) {
    if (n.name == text) return n.color;
  }
  return std::nullopt;
}

std::uint8_t RenderColor::Byte(float channel) {
  // NaN would pass through the clamp and has no meaningful rounding. Infinities give 0 here too,
  // not 255.
  if (!std::isfinite(channel)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void from_json(const nlohmann::json& j, RenderRect& rect) {
  if (!j.is_array() || j.size() != 4)
    throw nlohmann::json::type_error::create(302, "expected [x, y, w, h], found " + j.dump(), &j);
  rect = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

void from_json(const nlohmann::json& j, RenderColor& color) {
  if (j.is_string()) {
    const std::optional<RenderColor> parsed = RenderColor::Parse(j.get<std::string>());
    if (!parsed) throw nlohmann::json::type_error::create(302, "not a colour: " + j.dump(), &j);
    color = *parsed;
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw nlohmann::json::type_error::create(302, "expected [r, g, b, a], found " + j.dump(), &j);
  // Array channels are stored unclamped; Byte limits them when they are drawn.
  color = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
           j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace kx
