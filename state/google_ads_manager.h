#pragma once
// The ad service (Core::ADS()): rewarded videos and interstitials of the first ad network,
// rewarded videos of the second. A screen that offers a rewarded video sets IsAdsType, calls
// RewardBasedAdsShow, waits until StateManager::AdsVideoIsComplete is set, acts on it and clears
// it again; every flow here ends by setting that flag (at once when no advert is loaded). The
// first network's reward pays what IsAdsType says: 1 the stage's loot again, 2 a full repair,
// 3 cans, 4 upgrade stones; IsAdsType is 0 after a reward, so a later flow that forgets to set
// it pays nothing. Rewards that touch a screen reach it only when it exists (ScreenLinks).
//
// Main thread only; every network callback arrives between frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/boot/kx_manager.h"
#include "services/ads/ad_script.h"
#include "services/ads/first_ad_network.h"
#include "services/ads/interstitial_ad.h"
#include "services/ads/rewarded_video_ad.h"
#include "services/ads/second_ad_network.h"

class StateManager;

class GoogleAdsManager final : public KxManager {
 public:
  /// The first network's application id (a build setting of the game).
  static constexpr const char* kApplicationId = "kxm-ads-app";

  // --- fields, in their order ---------------------------------------------------------------
  /// The first network's rewarded video, taken at start; null before.
  kx::svc::RewardedVideoAd* rewardBasedVideo = nullptr;
  /// The current interstitial, replaced by every request; null when there is none.
  std::unique_ptr<kx::svc::InterstitialAd> interstitial;
  /// Ad-unit, game and placement ids, set in the scene. The android ones are used everywhere.
  std::string android_RewardBasedVideo_ID;
  std::string ios_RewardBasedVideo_ID;
  std::string android_Interstitial_ID;
  std::string ios_Interstitial_ID;
  std::string android_SecondAds_Game_ID;
  std::string ios_SecondAds_Game_ID;
  std::string secondAds_RewardBasedVideo_ID;
  /// Nothing reads it.
  bool IsAdsOn = true;
  /// What the next first-network reward pays (see above); 0 pays nothing.
  std::int32_t IsAdsType = 1;

  GoogleAdsManager() = default;
  ~GoogleAdsManager() override;

  // --- collaborators --------------------------------------------------------------------------
  /// The networks used; the init makes them on the engine's service queue when none were set.
  /// Set them before the init.
  void SetNetworks(std::unique_ptr<kx::svc::FirstAdNetwork> first,
                   std::unique_ptr<kx::svc::SecondAdNetwork> second);
  kx::svc::FirstAdNetwork* firstNetwork() const { return first_.get(); }
  kx::svc::SecondAdNetwork* secondNetwork() const { return second_.get(); }
  /// The player-state holder the rewards change; null: Core::STATE().
  void UseState(StateManager* state) { state_ = state; }

  // --- service start-up ---------------------------------------------------------------------
  /// Initialises both networks, takes the rewarded video and subscribes to it, requests an
  /// interstitial, then the base init (one frame).
  kx::Routine InitManager() override;
  kx::Routine ManagerInitProcessing() override;

  // --- adverts --------------------------------------------------------------------------------
  void RequestInterstitial();
  /// Shows the interstitial when loaded, else completes the flow at once.
  void InterstitialShow();
  void RequestRewardBasedVideo();
  /// Shows the rewarded video when loaded; else completes the flow at once and tells the
  /// player (the lobby's Ads warning for types 3 and 4, the stage's no-advert pop-up for 1, 2).
  void RewardBasedAdsShow();
  /// The second network's rewarded video when its placement is ready, else completes at once.
  void RewardSecondNetworkAdsShow();
  /// Completes the flow for every result; this network's video pays nothing.
  void HandleShowResult(kx::svc::ShowResult result);
  /// Requests a rewarded video and an interstitial where none is loaded.
  void AdsRequestCheck();
  /// Destroys the interstitial, if there is one (before the game quits).
  void CleanManager();
  void CleanUpInterstitial();
  bool InterstitialIsLoad() const;
  bool IsRewardBasedLoad() const;
  void SetAdsOn(bool on) { IsAdsOn = on; }

  // --- the first network's callbacks --------------------------------------------------------
  void HandleRewardBasedVideoLoaded() {}
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened() {}
  void HandleRewardBasedVideoStarted() {}
  /// Pays by IsAdsType, then clears it, saves the player file and counts one watched ad.
  void HandleRewardBasedVideoRewarded(const kx::svc::AdReward& reward);
  /// Requests a new video, then completes the flow.
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication() {}
  void Interstitial_HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

 protected:
  /// Frees interstitials destroyed inside their own callbacks.
  void Update() override;

 private:
  StateManager* State() const;
  void Complete();
  /// Makes the current interstitial inert and lets it go once no callback of it runs.
  void RetireInterstitial();

  std::unique_ptr<kx::svc::FirstAdNetwork> first_;
  std::unique_ptr<kx::svc::SecondAdNetwork> second_;
  std::vector<std::unique_ptr<kx::svc::InterstitialAd>> retired_;
  StateManager* state_ = nullptr;
};
