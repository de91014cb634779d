/*
 * Joins the rewarded video and the interstitials to one script and one countdown, which refuses a
 * second advert while one is showing.
 */
#include "services/ads/first_ad_network.h"

namespace kx::svc {

FirstAdNetwork::FirstAdNetwork(CallbackQueue& queue)
    : queue_(queue), countdown_(queue), video_(queue, script_, countdown_, ready_) {}

bool FirstAdNetwork::Initialize(const std::string& applicationId) {
  ready_ = !applicationId.empty();
  return ready_;
}

std::unique_ptr<InterstitialAd> FirstAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  // ready_ is passed by value, so call Initialize first.
  return std::make_unique<InterstitialAd>(queue_, script_, countdown_, ready_, adUnitId);
}

}  // namespace kx::svc
