#pragma once
// The one place where platform-service callbacks reach the game: queued by the services and
// delivered on the main thread between frames, never inside the call that caused them.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace kx::svc {

class CallbackQueue final {
 public:
  CallbackQueue() = default;
  CallbackQueue(const CallbackQueue&) = delete;
  CallbackQueue& operator=(const CallbackQueue&) = delete;

  /// Queues `callback` for the next delivery (`delayFrames` 0), or for `delayFrames` deliveries
  /// later (a slow answer). Callable from inside a delivered callback: it then waits at least
  /// until the next delivery. `what` names the callback in the log if it throws.
  void Post(std::function<void()> callback, int delayFrames = 0, std::string what = {});

  /// Plays "between two frames": advances the frame count by one and runs, in posting order,
  /// every callback that is due. The frame loop calls it once per frame; tests call it to play
  /// the next frame. An exception escaping a callback is logged and ends only that callback.
  /// Returns the number of callbacks run. Main thread only; not re-entrant (a nested call
  /// returns 0 and does nothing).
  int DeliverPending();

  /// Delivers until nothing is queued or `maxFrames` deliveries have been made; returns the
  /// number of deliveries (tests).
  int DeliverAll(int maxFrames = 1000);

  /// Callbacks still waiting.
  std::size_t PendingCount() const { return items_.size(); }
  /// Deliveries made so far (the service-side frame clock).
  std::int64_t Frame() const { return frame_; }

 private:
  struct Item {
    std::int64_t dueFrame;
    std::function<void()> callback;
    std::string what;
  };
  std::deque<Item> items_;
  std::int64_t frame_ = 0;
  bool delivering_ = false;
};

}  // namespace kx::svc
