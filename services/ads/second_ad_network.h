#pragma once
// The second ad network stand-in: rewarded videos by placement, with a result callback.
//
//   ads2.Initialize("game-id");
//   if (ads2.IsReady("rewardedVideo")) ads2.Show("rewardedVideo", [](ShowResult r) { ... });

#include <functional>
#include <memory>
#include <string>

#include "services/ads/ad_countdown.h"
#include "services/ads/ad_playback.h"
#include "services/ads/ad_script.h"
#include "services/callback_queue.h"

namespace kx::svc {

class SecondAdNetwork final {
 public:
  explicit SecondAdNetwork(CallbackQueue& queue) : queue_(queue), countdown_(queue) {}
  SecondAdNetwork(const SecondAdNetwork&) = delete;
  SecondAdNetwork& operator=(const SecondAdNetwork&) = delete;

  bool Initialize(const std::string& gameId);
  /// An advert can be shown for `placementId` now (initialised, filling, none showing).
  bool IsReady(const std::string& placementId) const;
  /// Plays the advert; `done` gets Finished (played to the end), Skipped (closed early) or the
  /// script's forced result; Failed on the next frame when not ready.
  void Show(const std::string& placementId, std::function<void(ShowResult)> done);

  AdPlayback Playback() const { return countdown_.Playback(); }
  AdScript& Script() { return script_; }

 private:
  CallbackQueue& queue_;
  AdScript script_;
  AdCountdown countdown_;
  bool ready_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kx::svc
