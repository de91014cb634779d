/*
 * Checks readiness, plays the advert through its own countdown and turns the ending into one
 * ShowResult for the caller's callback.
 */
#include "services/ads/second_ad_network.h"

namespace kx::svc {

bool SecondAdNetwork::Initialize(const std::string& gameId) {
  ready_ = !gameId.empty();
  return ready_;
}

bool SecondAdNetwork::IsReady(const std::string& placementId) const {
  return ready_ && script_.fill && !placementId.empty() && !countdown_.Showing();
}

void SecondAdNetwork::Show(const std::string& placementId, std::function<void(ShowResult)> done) {
  std::weak_ptr<int> alive = alive_;
  if (!IsReady(placementId)) {
    // This closure captures only done, so the failure is delivered even if the network object is
    // gone by then.
    queue_.Post(
        [done = std::move(done)] {
          if (done) done(ShowResult::Failed);
        },
        0, "SecondAdNetwork.Show");
    return;
  }
  // Copied now, so script changes during playback do not alter this result; when set, it wins over
  // watched.
  const auto forced = script_.forcedResult;
  countdown_.Start("second_rewarded", script_,
                   [alive, forced, done = std::move(done)](bool watched) {
                     if (alive.expired() || !done) return;
                     done(forced ? *forced : watched ? ShowResult::Finished : ShowResult::Skipped);
                   });
}

}  // namespace kx::svc
