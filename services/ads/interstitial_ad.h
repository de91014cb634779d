#pragma once
// A full-screen interstitial of the first ad network, for one ad-unit id. Made by
// FirstAdNetwork::CreateInterstitial, which it must not outlive; after Destroy() it is inert.

#include <functional>
#include <memory>
#include <string>

#include "services/ads/ad_countdown.h"
#include "services/ads/ad_script.h"
#include "services/callback_queue.h"

namespace kx::svc {

class InterstitialAd final {
 public:
  InterstitialAd(CallbackQueue& queue, const AdScript& script, AdCountdown& countdown,
                 bool networkReady, std::string adUnitId);
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  std::function<void()> onAdLeavingApplication;

  void LoadAd();
  bool IsLoaded() const { return loaded_ && !destroyed_; }
  /// onAdOpening next frame, onAdClosed when the advert ends (or is closed early).
  void Show();
  /// No event is delivered after this.
  void Destroy();
  const std::string& AdUnitId() const { return adUnitId_; }

 private:
  CallbackQueue& queue_;
  const AdScript& script_;
  AdCountdown& countdown_;
  bool networkReady_;
  std::string adUnitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kx::svc
