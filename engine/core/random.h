#pragma once
// The engine-wide random source. Integers are drawn in [a, b) (b never comes); floats in
// [a, b] (either end may come). Seedable, so runs and tests repeat.

#include <cstdint>
#include <functional>

#include "engine/core/vector2.h"

namespace kx {

class Random final {
 public:
  /// An integer in [a, b); `a` when b <= a.
  static int Range(int a, int b);
  /// A float in [a, b], both ends included.
  static float Range(float a, float b);
  /// A float in [0, 1], both ends included.
  static float value();
  /// A point inside the circle of radius 1 (its edge included), uniform over the area: two
  /// draws, the angle first.
  static Vector2 insideUnitCircle();
  /// Restarts the sequence; the same seed gives the same draws.
  static void InitState(std::uint32_t seed);
  /// Replaces the raw 32-bit source (tests reach the ends of the ranges with it); an empty
  /// function restores the seeded generator.
  static void SetRawSourceForTest(std::function<std::uint32_t()> source);

 private:
  static std::uint32_t NextRaw();
};

}  // namespace kx
