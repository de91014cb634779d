#pragma once
// The screen in pixels: the window's drawable size, or a phone-like landscape 1920 x 1080 when
// headless. Screen points have the origin at the bottom left, y up. Every new Engine resets it to
// the default; tests and the window backend set it.

namespace kx {

class Screen final {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  static int width();
  static int height();
  /// Sizes below 1 are refused (logged).
  static void SetResolution(int width, int height);
  /// Back to 1920 x 1080.
  static void Reset();
};

}  // namespace kx
