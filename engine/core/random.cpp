#include "engine/core/random.h"

#include <cmath>
#include <cstdint>

namespace kx {

namespace {

// xorshift128: small, fast and good enough for gameplay rolls.
struct Source {
  std::uint32_t x = 123456789u, y = 362436069u, z = 521288629u, w = 88675123u;
  std::function<std::uint32_t()> scripted;

  void Seed(std::uint32_t seed) {
    // Spread the seed over the four words (each must not be zero together).
    x = seed;
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
    if ((x | y | z | w) == 0) w = 1;
  }
  std::uint32_t Next() {
    const std::uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
  }
};

Source& TheSource() {
  static Source source;
  return source;
}

}  // namespace

std::uint32_t Random::NextRaw() {
  Source& s = TheSource();
  return s.scripted ? s.scripted() : s.Next();
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift maps [0, 2^32) onto [0, span): the top raw value gives span - 1, never span.
  const std::uint64_t offset = (static_cast<std::uint64_t>(NextRaw()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(offset));
}

float Random::value() {
  // Divides by 2^32 - 1 so that both 0 and 1 can come.
  return static_cast<float>(static_cast<double>(NextRaw()) / 4294967295.0);
}

Vector2 Random::insideUnitCircle() {
  // Angle first, then the square root of an even draw: even over the area, not the radius.
  const float angle = value() * 6.28318530718f;
  const float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

float Random::Range(float a, float b) {
  const float t = value();
  if (t >= 1.0f) return b;
  const float r = a + (b - a) * t;
  // Rounding must not carry a draw past either end.
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

void Random::InitState(std::uint32_t seed) {
  Source& s = TheSource();
  s.scripted = nullptr;
  s.Seed(seed);
}

void Random::SetRawSourceForTest(std::function<std::uint32_t()> source) {
  TheSource().scripted = std::move(source);
}

}  // namespace kx
