#pragma once
// An axis-aligned rectangle: lower-left corner (x, y) and size, y up (screen pixels or the local
// units of an interface rectangle).

#include <nlohmann/json.hpp>

#include "engine/core/vector2.h"

namespace kx {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  /// The lower and left edges belong to the rectangle, the upper and right ones do not, so that
  /// rectangles side by side (the two halves of the screen) never share a point.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

/// Stored as [x, y, width, height].
inline void to_json(nlohmann::json& j, const Rect& r) {
  j = nlohmann::json::array({r.x, r.y, r.width, r.height});
}
inline void from_json(const nlohmann::json& j, Rect& r) {
  if (!j.is_array() || j.size() != 4)
    throw nlohmann::json::type_error::create(302, "expected [x, y, w, h], found " + j.dump(), &j);
  r = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

}  // namespace kx
