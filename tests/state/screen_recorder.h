#pragma once
// Screen links that record every call ("LobbyUpdateStar", "ShopHideOffer objWarhorn") and answer
// whether the screen of that call exists (all absent unless a test says otherwise).

#include <functional>
#include <string>
#include <vector>

#include "engine/io/date_time.h"
#include "state/screen_links.h"

class RecordingScreens final : public ScreenLinks {
 public:
  explicit RecordingScreens(std::vector<std::string>* calls) : calls_(calls) {}
  bool lobby = false;
  bool shop = false;
  bool stage = false;
  kx::DateTime stoneAdsFilltime;
  /// Runs on every call after it is recorded (a test's hook into the middle of a grant).
  std::function<void(const std::string&)> onCall;

  bool LobbyUpdateStar() override { return Add("LobbyUpdateStar", lobby); }
  bool LobbyUpdateNut() override { return Add("LobbyUpdateNut", lobby); }
  bool LobbyOpenWarhornPop() override { return Add("LobbyOpenWarhornPop", lobby); }
  bool CanTimerSync() override { return Add("CanTimerSync", lobby); }
  bool LobbyOpenAdsWarning() override { return Add("LobbyOpenAdsWarning", lobby); }
  bool ShopReleaseProceeding() override { return Add("ShopReleaseProceeding", shop); }
  bool ShopUpdateMileage() override { return Add("ShopUpdateMileage", shop); }
  bool ShopHideOffer(const std::string& offer) override {
    return Add("ShopHideOffer " + offer, shop);
  }
  bool ShopSetStoneAdsFilltime(kx::DateTime time) override {
    if (shop) stoneAdsFilltime = time;
    return Add("ShopSetStoneAdsFilltime", shop);
  }
  bool StageOneMoreReward() override { return Add("StageOneMoreReward", stage); }
  bool StageHealPlayer() override { return Add("StageHealPlayer", stage); }
  bool StageOpenNoneAdsPop() override { return Add("StageOpenNoneAdsPop", stage); }

 private:
  bool Add(std::string call, bool exists) {
    calls_->push_back(call);
    if (onCall) onCall(call);
    return exists;
  }
  std::vector<std::string>* calls_;
};
