#pragma once
// Plain value types of the renderer. (The engine's own vector and colour types convert to and
// from these at the component boundary.)

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace kx {

/// A point or a size: world units or screen pixels, as the context says.
struct RenderPoint {
  float x = 0.0f;
  float y = 0.0f;
  friend constexpr bool operator==(RenderPoint, RenderPoint) = default;
};

/// A rectangle by its lower-left corner and size (y up).
struct RenderRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  friend constexpr bool operator==(RenderRect, RenderRect) = default;
};

/// Colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct RenderColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend constexpr bool operator==(RenderColor, RenderColor) = default;
  friend constexpr RenderColor operator*(RenderColor x, RenderColor y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  /// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case), or one of the plain names black,
  /// white, red, green, blue, yellow, cyan, magenta, grey/gray, clear. Nullopt otherwise.
  static std::optional<RenderColor> Parse(std::string_view text);
  /// A channel as a byte (0..255, rounded, clamped).
  static std::uint8_t Byte(float channel);
};

/// Documents store a rectangle as [x, y, width, height].
void from_json(const nlohmann::json& j, RenderRect& rect);
/// Documents store a colour as [r, g, b], [r, g, b, a] (each in [0, 1]) or as a text Parse reads.
void from_json(const nlohmann::json& j, RenderColor& color);

}  // namespace kx
