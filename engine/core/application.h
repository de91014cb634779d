#pragma once
// Process-wide switches of the running game: frame-rate target, headless mode, quit request,
// network reachability, links opened outside the game.

#include <string>
#include <string_view>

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
  /// Opens `url` outside the game (the system's browser). A headless run opens nothing; either
  /// way the address is kept as lastOpenedURL. False (logged) when the system refused it.
  static bool OpenURL(std::string_view url);
  static const std::string& lastOpenedURL();

 private:
  friend class Engine;
  struct State {
    int targetFrameRate = 60;
    bool headless = true;
    bool quit = false;
    bool internetReachable = true;
    std::string lastOpenedURL;
  };
  static State& state();
};

}  // namespace kx
