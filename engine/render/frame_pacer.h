#pragma once
// FramePacer: holds a window run to the frame-rate target (Application::targetFrameRate, read
// on every call, so the game may change it) and measures the real time each frame took.

#include <cstdint>

namespace kx {

class FramePacer final {
 public:
  FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  /// Sleeps until the next frame is due and returns the real seconds since the previous call
  /// (the first call returns one target frame). A target of 0 or less does not sleep.
  double Tick();

 private:
  std::uint64_t last_ = 0;
  bool first_ = true;
};

}  // namespace kx
