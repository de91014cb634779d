/*
 * Takes one interstitial through loading, showing and closing, with its events delivered later
 * through the queue. A load must have succeeded before Show, and each successful Show uses that
 * load up, so the next one needs another LoadAd.
 */
#include "services/ads/interstitial_ad.h"

#include "engine/core/debug.h"

namespace kx::svc {

InterstitialAd::InterstitialAd(CallbackQueue& queue, const AdScript& script, AdCountdown& countdown,
                               bool networkReady, std::string adUnitId)
    : queue_(queue),
      script_(script),
      countdown_(countdown),
      networkReady_(networkReady),
      adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::LoadAd() {
  if (destroyed_) return;
  // Decided at the call, so a script changed during the delay does not alter this answer.
  const bool fill = networkReady_ && script_.fill && !adUnitId_.empty();
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, fill] {
        // The token is tested first because destroyed_ cannot be read once the object is gone.
        if (alive.expired() || destroyed_) return;
        loaded_ = fill;
        if (fill) {
          if (onAdLoaded) onAdLoaded();
        } else if (onAdFailedToLoad) {
          onAdFailedToLoad("No fill");
        }
      },
      script_.loadDelayFrames - 1, "InterstitialAd.Load");
}

void InterstitialAd::Show() {
  // A refusal leaves loaded_ unchanged, so an advert blocked by another can be shown later.
  if (!IsLoaded() || countdown_.Showing()) {
    Debug::LogWarning("interstitial: nothing loaded to show");
    return;
  }
  loaded_ = false;
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive] {
        if (!alive.expired() && !destroyed_ && onAdOpening) onAdOpening();
      },
      0, "InterstitialAd.Opening");
  countdown_.Start("interstitial", script_, [this, alive](bool) {
    if (!alive.expired() && !destroyed_ && onAdClosed) onAdClosed();
  });
}

void InterstitialAd::Destroy() {
  destroyed_ = true;
  loaded_ = false;
}

}  // namespace kx::svc
