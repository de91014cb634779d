#pragma once
// One advert playing: counts down in frames of the CallbackQueue and calls back at its end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/ads/ad_playback.h"
#include "services/ads/ad_script.h"
#include "services/callback_queue.h"

namespace kx::svc {

class AdCountdown final {
 public:
  explicit AdCountdown(CallbackQueue& queue) : queue_(queue) {}
  AdCountdown(const AdCountdown&) = delete;
  AdCountdown& operator=(const AdCountdown&) = delete;

  /// Starts an advert of `kind` as `script` says; `onEnd(watchedToEnd)` runs when it ends (at
  /// half time, with false, when the script closes it early). False when one is showing.
  bool Start(std::string kind, const AdScript& script, std::function<void(bool)> onEnd);
  AdPlayback Playback() const;
  bool Showing() const { return showing_; }

 private:
  CallbackQueue& queue_;
  bool showing_ = false;
  std::string kind_;
  std::int64_t endFrame_ = 0;
  double fps_ = 60;
  double duration_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kx::svc
