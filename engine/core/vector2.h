#pragma once
// Two-component float vector: screen points, sizes, ratios, 2D directions.

#include <cmath>

#include <nlohmann/json.hpp>

namespace kx {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  /// The unit vector in this direction; zero for a (near) zero vector.
  Vector2 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) {
    return (Vector2{a.x - b.x, a.y - b.y}).magnitude();
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  /// Linear blend, t clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector2&) const = default;
};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

/// Stored as [x, y].
inline void to_json(nlohmann::json& j, const Vector2& v) {
  j = nlohmann::json::array({v.x, v.y});
}
/// Reads [x, y]; anything else is a type error naming what was found.
inline void from_json(const nlohmann::json& j, Vector2& v) {
  if (!j.is_array() || j.size() != 2)
    throw nlohmann::json::type_error::create(302, "expected [x, y], found " + j.dump(), &j);
  v = {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace kx
