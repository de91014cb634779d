#pragma once
// Process-wide switches of the running game: frame-rate target, headless mode, quit request,
// network reachability.

namespace kx {

class Application final {
 public:
  /// Frames per second the window loop aims for; 60 unless set. 0 or less: as fast as it can.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  /// True when there is no window, audio or video (tests, `kxm --headless`).
  static bool isHeadless();
  /// Asks the main loop to stop after the current frame.
  static void Quit();
  static bool quitRequested();
  /// Whether the device reports a network connection. This build cannot ask a platform, so it is
  /// a switch: reachable unless set otherwise (kxm --offline, tests). Kept across engines.
  static bool internetReachable();
  static void SetInternetReachable(bool reachable);

 private:
  friend class Engine;
  struct State {
    int targetFrameRate = 60;
    bool headless = true;
    bool quit = false;
    bool internetReachable = true;
  };
  static State& state();
};

}  // namespace kx
