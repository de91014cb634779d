#pragma once
// The screen in pixels: the window's drawable size (the input system follows the window), or a
// phone-like landscape 1280 x 720 when headless, the renderer's headless size. Screen points
// have the origin at the bottom left, y up. Every new Engine resets it to the default; tests set
// it.

namespace kx {

class Screen final {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  /// Sizes below 1 are refused (logged).
  static void SetResolution(int width, int height);
  /// Back to 1280 x 720.
  static void Reset();
};

}  // namespace kx
