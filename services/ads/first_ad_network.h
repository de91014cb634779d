#pragma once
// The first ad network stand-in: rewarded videos and interstitials.
//
//   ads.Initialize("app-id");
//   auto& video = ads.RewardBasedVideo();  video.onAdRewarded = ...;  video.LoadAd("unit");
//   auto inter = ads.CreateInterstitial("unit");  inter->onAdClosed = ...;  inter->LoadAd();
//   ads.Playback()  -> the advert on screen (a countdown a render layer can draw)

#include <memory>
#include <string>

#include "services/ads/ad_countdown.h"
#include "services/ads/ad_playback.h"
#include "services/ads/ad_script.h"
#include "services/ads/interstitial_ad.h"
#include "services/ads/rewarded_video_ad.h"
#include "services/callback_queue.h"

namespace kx::svc {

class FirstAdNetwork final {
 public:
  explicit FirstAdNetwork(CallbackQueue& queue);
  FirstAdNetwork(const FirstAdNetwork&) = delete;
  FirstAdNetwork& operator=(const FirstAdNetwork&) = delete;

  /// Before this, every load fails. An empty id is refused (false).
  bool Initialize(const std::string& applicationId);
  bool IsInitialized() const { return ready_; }

  RewardedVideoAd& RewardBasedVideo() { return video_; }
  /// A new interstitial; it must not outlive the network.
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);

  AdPlayback Playback() const { return countdown_.Playback(); }
  /// Tests and debug runs change fill, length and early close here.
  AdScript& Script() { return script_; }

 private:
  CallbackQueue& queue_;
  AdScript script_;
  AdCountdown countdown_;
  bool ready_ = false;
  RewardedVideoAd video_;
};

}  // namespace kx::svc
