/*
 * Turns load and show requests into handler calls that run later. A load sets loaded_; a show
 * spends it and hands playback to the countdown, whose result decides whether onAdRewarded runs
 * before onAdClosed. The closures hold a weak reference to alive_, so one that outlives the object
 * does nothing.
 */
#include "services/ads/rewarded_video_ad.h"

#include "engine/core/debug.h"

namespace kx::svc {

RewardedVideoAd::RewardedVideoAd(CallbackQueue& queue, const AdScript& script,
                                 AdCountdown& countdown, const bool& networkReady)
    : queue_(queue), script_(script), countdown_(countdown), networkReady_(networkReady) {}

void RewardedVideoAd::LoadAd(const std::string& adUnitId) {
  if (loading_) return;
  const bool fill = networkReady_ && script_.fill && !adUnitId.empty();
  const std::string why = !networkReady_ ? "Network not initialized" : "No fill";
  loading_ = true;
  std::weak_ptr<int> alive = alive_;
  // Post counts from the next delivery, so a loadDelayFrames of 3 passes 2 and arrives on the
  // third; 0 passes -1, which Post raises to 0.
  queue_.Post(
      [this, alive, fill, why] {
        if (alive.expired()) return;
        loading_ = false;
        loaded_ = fill;
        if (fill) {
          if (onAdLoaded) onAdLoaded();
        } else if (onAdFailedToLoad) {
          onAdFailedToLoad(why);
        }
      },
      script_.loadDelayFrames - 1, "RewardedVideoAd.Load");
}

void RewardedVideoAd::Show() {
  if (!loaded_ || countdown_.Showing()) {
    Debug::LogWarning("rewarded video: nothing loaded to show");
    return;
  }
  // Spent before playback starts, so another Show needs another load.
  loaded_ = false;
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive] {
        if (alive.expired()) return;
        if (onAdOpening) onAdOpening();
        if (onAdStarted) onAdStarted();
      },
      0, "RewardedVideoAd.Opening");
  countdown_.Start("rewarded", script_, [this, alive](bool watched) {
    if (alive.expired()) return;
    if (watched && onAdRewarded) onAdRewarded(AdReward{});
    if (onAdClosed) onAdClosed();
  });
}

}  // namespace kx::svc
