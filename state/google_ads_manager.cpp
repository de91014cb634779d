/*
 * Plays rewarded videos and interstitials on two ad networks and pays the player for a rewarded
 * video of the first. InitManager has to run before adverts can show: it makes the networks that
 * were not set, hooks the handlers to the first network's video and requests an interstitial. A
 * show method then either starts an advert, whose callback ends the flow later, or ends it at once
 * through Complete. Interstitials are replaced rather than reused, and a used one waits in
 * retired_ until the next Update.
 */
#include "state/google_ads_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "services/ads/ad_overlay.h"
#include "services/service_callbacks.h"
#include "state/screen_links.h"
#include "state/state_manager.h"

KX_COMPONENT(GoogleAdsManager, android_RewardBasedVideo_ID, ios_RewardBasedVideo_ID,
             android_Interstitial_ID, ios_Interstitial_ID, android_SecondAds_Game_ID,
             ios_SecondAds_Game_ID, secondAds_RewardBasedVideo_ID);

namespace {

/// Cans a watched can advert gives; the count may pass the maximum.
constexpr std::int32_t kAdsCans = 15;
/// Stones of each brand a watched stone advert gives.
constexpr std::int32_t kAdsStones = 50;

}  // namespace

GoogleAdsManager::~GoogleAdsManager() {
  // The interstitials must go before the network that made them.
  interstitial.reset();
  retired_.clear();
}

void GoogleAdsManager::SetNetworks(std::unique_ptr<kx::svc::FirstAdNetwork> first,
                                   std::unique_ptr<kx::svc::SecondAdNetwork> second) {
  // All three belong to the old first network, so they go before it is replaced. rewardBasedVideo
  // stays null until InitManager takes the new one, and until then IsRewardBasedLoad answers
  // false.
  interstitial.reset();
  retired_.clear();
  rewardBasedVideo = nullptr;
  first_ = std::move(first);
  second_ = std::move(second);
}

// Looked up again at each call, never cached, and it may be null, so callers check it.
StateManager* GoogleAdsManager::State() const {
  return state_ ? state_ : Core::STATE();
}

// Sets the flag a waiting screen polls. Without a player state it does nothing.
void GoogleAdsManager::Complete() {
  if (StateManager* state = State()) state->SetVideoAdsState(true);
}

// --- start-up ---------------------------------------------------------------------------------

kx::Routine GoogleAdsManager::InitManager() {
  IsAdsOn = true;
  // Only a missing network is made here; one given through SetNetworks is kept.
  if (!first_ || !second_) {
    kx::svc::CallbackQueue* queue = ServiceCallbacks::Queue();
    if (queue != nullptr) {
      if (!first_) first_ = std::make_unique<kx::svc::FirstAdNetwork>(*queue);
      if (!second_) second_ = std::make_unique<kx::svc::SecondAdNetwork>(*queue);
    }
  }
  if (first_ && second_) {
    second_->Initialize(android_SecondAds_Game_ID);
    first_->Initialize(kApplicationId);
    // A borrowed pointer into first_, not owned. The handlers are hooked up before any load is
    // requested, so no event is missed. This init loads no rewarded video itself; the first load
    // comes from AdsRequestCheck or RequestRewardBasedVideo.
    rewardBasedVideo = &first_->RewardBasedVideo();
    rewardBasedVideo->onAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
    rewardBasedVideo->onAdFailedToLoad = [this](const std::string& message) {
      HandleRewardBasedVideoFailedToLoad(message);
    };
    rewardBasedVideo->onAdOpening = [this] { HandleRewardBasedVideoOpened(); };
    rewardBasedVideo->onAdStarted = [this] { HandleRewardBasedVideoStarted(); };
    rewardBasedVideo->onAdRewarded = [this](const kx::svc::AdReward& reward) {
      HandleRewardBasedVideoRewarded(reward);
    };
    rewardBasedVideo->onAdClosed = [this] { HandleRewardBasedVideoClosed(); };
    rewardBasedVideo->onAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    RequestInterstitial();
    // The advert itself is the stand-in's countdown; the overlay shows it over every screen.
    if (gameObject()->GetComponent<kx::svc::AdOverlay>() == nullptr) {
      // Added only when absent, so a repeated init does not stack a second overlay. The lambdas
      // read first_ and second_ at each call, so they follow networks replaced later and cope with
      // null.
      auto* overlay = gameObject()->AddComponent<kx::svc::AdOverlay>();
      overlay->Watch([this] { return first_ ? first_->Playback() : kx::svc::AdPlayback{}; });
      overlay->Watch([this] { return second_ ? second_->Playback() : kx::svc::AdPlayback{}; });
    }
  } else {
    // Both networks are needed; with either missing no advert runs, but the base init below still
    // does, so start-up goes on.
    kx::Debug::LogError("GoogleAdsManager: no service queue; no adverts");
  }
  co_await KxManager::InitManager();
}

kx::Routine GoogleAdsManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

// --- interstitials ----------------------------------------------------------------------------

void GoogleAdsManager::RetireInterstitial() {
  // Moving the pointer leaves interstitial null, so InterstitialIsLoad answers false at once. The
  // object itself must outlive this call, because the caller may be running inside one of its
  // callbacks.
  if (!interstitial) return;
  interstitial->Destroy();
  retired_.push_back(std::move(interstitial));
}

void GoogleAdsManager::Update() {
  // Callbacks arrive between frames, so the one that retired an advert has returned by now and
  // freeing it is possible.
  retired_.clear();
}

void GoogleAdsManager::RequestInterstitial() {
  if (!first_) return;
  // Whatever interstitial exists is given up, even a loaded one. The handlers are set before
  // LoadAd so that they are in place for anything the load leads to.
  RetireInterstitial();
  interstitial = first_->CreateInterstitial(android_Interstitial_ID);
  interstitial->onAdClosed = [this] { Interstitial_HandleOnAdClosed(); };
  interstitial->onAdLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
  interstitial->LoadAd();
}

void GoogleAdsManager::InterstitialShow() {
  if (InterstitialIsLoad()) {
    // The flow stays open here and ends in Interstitial_HandleOnAdClosed.
    interstitial->Show();
  } else {
    Complete();
  }
}

void GoogleAdsManager::Interstitial_HandleOnAdClosed() {
  RetireInterstitial();
  // Finds interstitial already null and makes the next one. Complete comes last, so the next
  // advert is already requested when the waiting screen moves on.
  RequestInterstitial();
  Complete();
}

void GoogleAdsManager::HandleOnAdLeavingApplication() {
  RetireInterstitial();
}

void GoogleAdsManager::CleanManager() {
  if (interstitial) CleanUpInterstitial();
}

void GoogleAdsManager::CleanUpInterstitial() {
  RetireInterstitial();
}

bool GoogleAdsManager::InterstitialIsLoad() const {
  return interstitial && interstitial->IsLoaded();
}

// --- rewarded videos --------------------------------------------------------------------------

bool GoogleAdsManager::IsRewardBasedLoad() const {
  return rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded();
}

void GoogleAdsManager::RequestRewardBasedVideo() {
  if (rewardBasedVideo != nullptr) rewardBasedVideo->LoadAd(android_RewardBasedVideo_ID);
}

void GoogleAdsManager::AdsRequestCheck() {
  if (!IsRewardBasedLoad()) RequestRewardBasedVideo();
  if (!InterstitialIsLoad()) RequestInterstitial();
}

void GoogleAdsManager::RewardBasedAdsShow() {
  if (IsRewardBasedLoad()) {
    rewardBasedVideo->Show();
    return;
  }
  // Nothing was paid, so IsAdsType keeps its value and still chooses the message below; a type
  // outside 1 to 4 shows none.
  Complete();
  ScreenLinks& screens = ScreenLinks::Current();
  if (IsAdsType == 3 || IsAdsType == 4) {
    screens.LobbyOpenAdsWarning();
  } else if (IsAdsType == 1 || IsAdsType == 2) {
    screens.StageOpenNoneAdsPop();
  }
}

void GoogleAdsManager::RewardSecondNetworkAdsShow() {
  if (second_ && second_->IsReady(secondAds_RewardBasedVideo_ID)) {
    second_->Show(secondAds_RewardBasedVideo_ID,
                  [this](kx::svc::ShowResult result) { HandleShowResult(result); });
  } else {
    Complete();
  }
}

void GoogleAdsManager::HandleShowResult(kx::svc::ShowResult /*result*/) {
  Complete();
}

void GoogleAdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& /*message*/) {
  // Ends the flow on a failed load too, so a waiting screen is not left hanging.
  Complete();
}

// Closing pays nothing; payment happens only in HandleRewardBasedVideoRewarded. The next video is
// requested before the screen is told to go on.
void GoogleAdsManager::HandleRewardBasedVideoClosed() {
  RequestRewardBasedVideo();
  Complete();
}

void GoogleAdsManager::HandleRewardBasedVideoRewarded(const kx::svc::AdReward& /*reward*/) {
  // The network's own reward amount is ignored: the constants above decide. Without a player state
  // nothing is paid and IsAdsType is kept.
  StateManager* state = State();
  if (state == nullptr) return;
  ScreenLinks& screens = ScreenLinks::Current();
  UserData& user = state->user;
  switch (IsAdsType) {
    case 1:
      // With no stage screen only a warning is logged; the type is still cleared and the advert
      // still counted below.
      if (!screens.StageOneMoreReward())
        kx::Debug::LogWarning("GoogleAdsManager: no stage interface; the loot is not granted");
      break;
    case 2:
      if (!screens.StageHealPlayer())
        kx::Debug::LogWarning("GoogleAdsManager: no stage interface; no repair");
      break;
    case 3: {
      const std::int32_t before = user.can;
      user.can += kAdsCans;
      // With 10 cans of at most 20, 10 + 15 = 25 reaches the maximum, so canFull is set and the
      // count stays 25. With 3 cans, 18 is below 20 and canFull is left as it was.
      if (before + kAdsCans >= user.maxCan) user.canFull = true;
      user.canAdsview = true;
      state->PushAsset();
      state->SetTimeRecordCanAds(state->GetGameTime());
      screens.CanTimerSync();
      break;
    }
    case 4:
      // Four kinds at 50 each, 200 stones in all.
      state->AddUpstone_KMD(kAdsStones);
      state->AddUpstone_IMT(kAdsStones);
      state->AddUpstone_288(kAdsStones);
      state->AddUpstone_SVH(kAdsStones);
      user.stoneAdsView = true;
      state->PushAsset();
      state->SetTimeRecordStoneAds(state->GetGameTime());
      screens.ShopSetStoneAdsFilltime(state->timeRecord.stoneAdsTime);
      break;
    // Type 0 lands here unpaid, yet the save and the watched-advert count below still run.
    default:
      break;
  }
  // Paid: a later flow that does not set its purpose must not pay this one again.
  IsAdsType = 0;
  state->SaveUserData();
  state->AddWatchAdCount();
}
