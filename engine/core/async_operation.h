#pragma once
// The progress of an asynchronous scene load or unload. A load builds its scene at the end of
// the frame it was asked in (progress 0.9) and activates it at that frame's end or a later one,
// once `allowSceneActivation` is true (progress 1, isDone). `co_await` it inside a routine to
// wait for isDone.

#include <string>

namespace kx {

class AsyncOperation final {
 public:
  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  /// 0 while queued, 0.9 once built and held, 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// Set false before the end of the frame of the call to hold the loaded scene at 0.9; set it
  /// true again to let it activate. A held load also holds every load and unload queued after it.
  bool allowSceneActivation = true;
  /// Empty, or why the operation failed (it is then done with nothing loaded or unloaded).
  const std::string& error() const { return error_; }

 private:
  friend class World;
  float progress_ = 0.0f;
  bool done_ = false;
  std::string error_;
};

}  // namespace kx
