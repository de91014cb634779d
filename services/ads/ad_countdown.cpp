/*
 * Plays one advert at a time as a number of frames on the CallbackQueue. Start posts the end
 * callback, and Playback works out the time left from the same queue's frame counter.
 */
#include "services/ads/ad_countdown.h"

#include <algorithm>
#include <cmath>

namespace kx::svc {

bool AdCountdown::Start(std::string kind, const AdScript& script, std::function<void(bool)> onEnd) {
  if (showing_) return false;
  fps_ = script.framesPerSecond > 0 ? script.framesPerSecond : 60;
  duration_ = std::max(0.0, script.adSeconds);
  const double playSeconds = script.closeEarly ? duration_ / 2 : duration_;
  // At 60 frames per second a 3 s advert takes 180 frames, or 90 when closed early.
  const int frames = std::max(1, static_cast<int>(std::ceil(playSeconds * fps_)));
  showing_ = true;
  kind_ = std::move(kind);
  // Counts the full length even for an early close, so that advert ends with half its time still
  // displayed.
  endFrame_ = queue_.Frame() +
              std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(duration_ * fps_)));
  const bool watched = !script.closeEarly;
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, watched, onEnd = std::move(onEnd)] {
        if (alive.expired()) return;
        // Cleared before onEnd runs, so the callback can start another advert.
        showing_ = false;
        if (onEnd) onEnd(watched);
      },
      frames - 1, "advert end");
  return true;
}

AdPlayback AdCountdown::Playback() const {
  AdPlayback p;
  if (!showing_) return p;
  p.showing = true;
  p.kind = kind_;
  p.durationSeconds = duration_;
  p.secondsLeft = std::max(0.0, static_cast<double>(endFrame_ - queue_.Frame()) / fps_);
  return p;
}

}  // namespace kx::svc
