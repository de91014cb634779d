#pragma once
// The first ad network's rewarded video (one object per network). Events arrive on the main
// thread between frames; set the handlers before loading.
//
// Show() of a loaded video: onAdOpening and onAdStarted next frame; when the advert has played
// to its end, onAdRewarded then onAdClosed; closed early, onAdClosed alone. A video is shown
// once: load again after it closes.

#include <functional>
#include <memory>
#include <string>

#include "services/ads/ad_countdown.h"
#include "services/ads/ad_script.h"
#include "services/callback_queue.h"

namespace kx::svc {

struct AdReward {
  std::string type = "reward";
  double amount = 1;
};

class RewardedVideoAd final {
 public:
  RewardedVideoAd(CallbackQueue& queue, const AdScript& script, AdCountdown& countdown,
                  const bool& networkReady);
  RewardedVideoAd(const RewardedVideoAd&) = delete;
  RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdStarted;
  std::function<void(const AdReward&)> onAdRewarded;
  std::function<void()> onAdClosed;
  std::function<void()> onAdLeavingApplication;

  /// Loads an advert for `adUnitId`; onAdLoaded or onAdFailedToLoad ("No fill") follows.
  void LoadAd(const std::string& adUnitId);
  bool IsLoaded() const { return loaded_; }
  /// Shows the loaded advert; does nothing (logs) when none is loaded or one is showing.
  void Show();

 private:
  CallbackQueue& queue_;
  const AdScript& script_;
  AdCountdown& countdown_;
  const bool& networkReady_;
  bool loaded_ = false;
  bool loading_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kx::svc
