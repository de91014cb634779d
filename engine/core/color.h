#pragma once
// RGBA colour with straight alpha, each channel nominally in [0, 1]: sprite tints, text and image
// colours, fades. Stored in documents as [r, g, b] or [r, g, b, a].

#include <nlohmann/json.hpp>

namespace kx {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  /// Linear blend per channel, t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(x, y, t);
  }
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }

  constexpr bool operator==(const Color&) const = default;
};

/// Stored as [r, g, b, a].
inline void to_json(nlohmann::json& j, const Color& c) {
  j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}
/// Reads [r, g, b] (opaque) or [r, g, b, a].
inline void from_json(const nlohmann::json& j, Color& c) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw nlohmann::json::type_error::create(302, "expected [r, g, b, a], found " + j.dump(), &j);
  c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
       j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace kx
