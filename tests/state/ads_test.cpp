// The ad service: rewards by purpose, flows that complete with or without an advert, both
// networks and the interstitial.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/saves/save_load_data.h"
#include "services/ads/ad_overlay.h"
#include "state/google_ads_manager.h"
#include "tests/state/screen_recorder.h"
#include "tests/state/state_test_fixture.h"
#include "tests/support/stage_services.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

/// An advert plays 3 seconds of 60 frames; a little more covers its callbacks.
constexpr int kAdFrames = 240;

// Runs the ad service on the loaded player state, with the screens replaced by a recorder that
// writes the calls it gets into screenCalls. Most tests load a video, play it for a purpose number
// and then compare the player's values and those calls.
class AdsTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    auto links = std::make_unique<RecordingScreens>(&screenCalls);
    // The plain pointer is taken before the move hands the recorder over to ScreenLinks. It is
    // borrowed and must not be used after TearDown removes the links.
    screens = links.get();
    ScreenLinks::Install(std::move(links));
    ASSERT_TRUE(RunStartUpLoad());
    kx::RoutineHandle init;
    ads = kx::test::MakeAdService(state, &init);
    // The service starts up in a routine, so the tests may touch its networks only after that has
    // ended.
    ASSERT_TRUE(harness().RunUntil([&] { return !init.running(); }, 30));
  }
  void TearDown() override {
    // The recorder writes into screenCalls, a member of this fixture, so it has to be gone before
    // the fixture is destroyed.
    ScreenLinks::Install(nullptr);
    StateTest::TearDown();
  }

  // Needed before each rewarded offer that is meant to play. Gives false when no video arrives
  // within ten frames.
  bool LoadVideo() {
    ads->AdsRequestCheck();
    return harness().RunUntil([&] { return ads->IsRewardBasedLoad(); }, 10);
  }
  /// A screen's rewarded-video offer: purpose, show, wait for the flag, clear it.
  bool WatchRewarded(int type) {
    // The purpose has to be set before the show, because it decides what the finished video pays.
    ads->IsAdsType = type;
    ads->RewardBasedAdsShow();
    const bool done = harness().RunUntil([&] { return state->AdsVideoIsComplete; }, kAdFrames);
    // A flag left set would end the next wait at once, before its advert had played. It is cleared
    // after a timeout too.
    state->AdsVideoIsComplete = false;
    return done;
  }

  GoogleAdsManager* ads = nullptr;
  RecordingScreens* screens = nullptr;
  std::vector<std::string> screenCalls;
};

TEST_F(AdsTest, StartsBothNetworksAndLoadsAnInterstitial) {
  EXPECT_TRUE(harness().HasLine("GoogleAdsManager Init Complete"));
  EXPECT_TRUE(ads->IsAdsOn);
  ASSERT_NE(ads->rewardBasedVideo, nullptr);
  EXPECT_TRUE(ads->firstNetwork()->IsInitialized());
  EXPECT_TRUE(harness().RunUntil([&] { return ads->InterstitialIsLoad(); }, 10));
  EXPECT_FALSE(ads->IsRewardBasedLoad());  // the first video waits for AdsRequestCheck
  EXPECT_TRUE(ads->secondNetwork()->IsReady("rewardedVideo"));
}

TEST_F(AdsTest, AnAdvertOnScreenIsShownByTheOverlayUntilItEnds) {
  auto* overlay = ads->gameObject()->GetComponent<kx::svc::AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->Current().showing);
  ASSERT_TRUE(LoadVideo());
  ads->IsAdsType = 3;
  // Shown directly, since WatchRewarded returns only after the end and the overlay must be seen
  // halfway.
  ads->RewardBasedAdsShow();
  harness().Step(2);
  EXPECT_TRUE(overlay->Current().showing);
  ASSERT_TRUE(harness().RunUntil([&] { return state->AdsVideoIsComplete; }, kAdFrames));
  harness().Step(2);
  EXPECT_FALSE(overlay->Current().showing);
}

struct CanCase {
  // The cans and their maximum before the advert, then the cans expected after it; `full` is the
  // expected canFull flag.
  std::int32_t can, maxCan, expected;
  bool full;
};

TEST_F(AdsTest, CanAdvertGivesFifteenCansPastTheMaximum) {
  // The maximum does not cap the reward: 2 + 15 = 17 passes 10 and counts as full, 9 + 15 = 24
  // stays below 30 and does not, and a player already at 10 of 10 still gets 25.
  for (const CanCase& c :
       {CanCase{2, 10, 17, true}, CanCase{9, 30, 24, false}, CanCase{10, 10, 25, true}}) {
    SCOPED_TRACE(std::to_string(c.can) + " of " + std::to_string(c.maxCan));
    state->user.can = c.can;
    state->user.maxCan = c.maxCan;
    state->user.canFull = false;
    state->user.canAdsview = false;
    screenCalls.clear();
    ASSERT_TRUE(LoadVideo());
    ASSERT_TRUE(WatchRewarded(3));
    EXPECT_EQ(state->user.can, c.expected);
    EXPECT_EQ(state->user.canFull, c.full);
    EXPECT_TRUE(state->user.canAdsview);
    // Without a login the stamp is the device's UTC clock moved nine hours ahead. The logged-in
    // test below finds the server's time stored unshifted.
    EXPECT_EQ(state->timeRecord.canAdsTime, kx::Clock::UtcNow().AddHours(9));
    EXPECT_THAT(screenCalls, ElementsAre("CanTimerSync"));
    EXPECT_EQ(ads->IsAdsType, 0);
  }
  // Saved at once: the player file holds the last reward.
  const auto saved = SaveLoadData::LoadUserData();
  ASSERT_TRUE(saved.ok());
  // 25 is the result of the last row, 10 + 15.
  EXPECT_EQ(saved.record->can, 25);
}

TEST_F(AdsTest, StoneAdvertGivesFiftyOfEachBrandAndStartsTheShopCountdown) {
  const UserData before = state->user;
  // With a shop present, the service also hands it the stamp for its countdown, which is checked
  // against the saved one below.
  screens->shop = true;
  ASSERT_TRUE(LoadVideo());
  ASSERT_TRUE(WatchRewarded(4));
  EXPECT_EQ(state->user.brandValue_KMD, before.brandValue_KMD + 50);
  EXPECT_EQ(state->user.brandValue_IMT, before.brandValue_IMT + 50);
  EXPECT_EQ(state->user.brandValue_288, before.brandValue_288 + 50);
  EXPECT_EQ(state->user.brandValue_SVH, before.brandValue_SVH + 50);
  EXPECT_TRUE(state->user.stoneAdsView);
  const kx::DateTime stamp = kx::Clock::UtcNow().AddHours(9);
  EXPECT_EQ(state->timeRecord.stoneAdsTime, stamp);
  EXPECT_EQ(screens->stoneAdsFilltime, stamp);
  EXPECT_EQ(state->user.mainQuest.nowAdCount, before.mainQuest.nowAdCount + 1);
}

TEST_F(AdsTest, LoggedInRewardsPushTheAssetRowAndStampTheServerTime) {
  RecordingSync* sync = LogIn();
  const kx::DateTime serverTime(2024, 3, 3, 3, 3, 3, 0, kx::DateTimeKind::Utc);
  sync->serverTime = serverTime;
  ASSERT_TRUE(LoadVideo());
  // Cleared after the video has loaded, so the single call counted below belongs to the reward.
  calls.clear();
  ASSERT_TRUE(WatchRewarded(3));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls, Contains(::testing::StartsWith("UpdateUserAsset")));
  EXPECT_EQ(state->timeRecord.canAdsTime, serverTime);
  ASSERT_TRUE(LoadVideo());
  ASSERT_TRUE(WatchRewarded(4));
  EXPECT_EQ(state->timeRecord.stoneAdsTime, serverTime);
}

TEST_F(AdsTest, ARewardIsPaidOnceForItsPurpose) {
  // Purpose 0 pays nothing, but the player file is saved and the ad counted.
  const UserData before = state->user;
  ASSERT_TRUE(LoadVideo());
  ASSERT_TRUE(WatchRewarded(0));
  EXPECT_EQ(state->user.can, before.can);
  EXPECT_EQ(state->user.brandValue_KMD, before.brandValue_KMD);
  EXPECT_EQ(state->user.mainQuest.nowAdCount, before.mainQuest.nowAdCount + 1);

  // A stone reward, then a flow that forgets to set its purpose: no second stone reward.
  ASSERT_TRUE(LoadVideo());
  ASSERT_TRUE(WatchRewarded(4));
  const std::int64_t stones = state->user.brandValue_KMD;
  ASSERT_TRUE(LoadVideo());
  // WatchRewarded would set a purpose, so the show is called directly. Paying the stones has put
  // the purpose back to 0, and this video therefore pays nothing.
  ads->RewardBasedAdsShow();
  ASSERT_TRUE(harness().RunUntil([&] { return state->AdsVideoIsComplete; }, kAdFrames));
  EXPECT_EQ(state->user.brandValue_KMD, stones);
  // Three videos ended, with purposes 0, 4 and 0 again, and all of them count as watched whether
  // they paid or not.
  EXPECT_EQ(state->user.mainQuest.nowAdCount, before.mainQuest.nowAdCount + 3);
}

TEST_F(AdsTest, StageRewardsReachTheStageOnlyWhenItExists) {
  for (const bool stage : {false, true}) {
    SCOPED_TRACE(stage ? "in a stage" : "no stage");
    screens->stage = stage;
    screenCalls.clear();
    ASSERT_TRUE(LoadVideo());
    ASSERT_TRUE(WatchRewarded(1));
    ASSERT_TRUE(LoadVideo());
    ASSERT_TRUE(WatchRewarded(2));
    // The service makes both calls in either round; the round without a stage is told apart by the
    // log line checked after the loop.
    EXPECT_THAT(screenCalls, ElementsAre("StageOneMoreReward", "StageHealPlayer"));
  }
  EXPECT_TRUE(harness().HasLine("GoogleAdsManager: no stage interface; no repair"));
}

// One way of showing an advert with nothing loaded: the purpose set beforehand, the call to make,
// and the screen calls it should cause.
struct NoAdCase {
  const char* name;
  int type;
  std::function<void(GoogleAdsManager&)> show;
  std::vector<std::string> screens;
};

TEST_F(AdsTest, WithNoAdvertLoadedEveryFlowCompletesAtOnce) {
  ads->firstNetwork()->Script().fill = false;
  ads->secondNetwork()->Script().fill = false;
  ads->CleanManager();  // the interstitial loaded at start goes
  ads->AdsRequestCheck();
  harness().Step(3);
  ASSERT_FALSE(ads->IsRewardBasedLoad());
  ASSERT_FALSE(ads->InterstitialIsLoad());
  const auto rewarded = [](GoogleAdsManager& a) { a.RewardBasedAdsShow(); };
  // The purpose picks the screen that tells the player: 1 and 2 go to the stage, 3 and 4 to the
  // lobby, and 0 to none. The other two ways of showing tell no screen, even with purpose 1.
  const std::vector<NoAdCase> cases = {
      {"rewarded, stage loot", 1, rewarded, {"StageOpenNoneAdsPop"}},
      {"rewarded, repair", 2, rewarded, {"StageOpenNoneAdsPop"}},
      {"rewarded, cans", 3, rewarded, {"LobbyOpenAdsWarning"}},
      {"rewarded, stones", 4, rewarded, {"LobbyOpenAdsWarning"}},
      {"rewarded, nothing", 0, rewarded, {}},
      {"interstitial", 1, [](GoogleAdsManager& a) { a.InterstitialShow(); }, {}},
      {"second network", 1, [](GoogleAdsManager& a) { a.RewardSecondNetworkAdsShow(); }, {}},
  };
  for (const NoAdCase& c : cases) {
    SCOPED_TRACE(c.name);
    state->AdsVideoIsComplete = false;
    screenCalls.clear();
    ads->IsAdsType = c.type;
    c.show(*ads);
    // No frame runs between the show and this check, so the flow has to complete inside the call
    // itself. A screen waiting for the flag would otherwise hang.
    EXPECT_TRUE(state->AdsVideoIsComplete);
    EXPECT_EQ(screenCalls, c.screens);
  }
}

TEST_F(AdsTest, InterstitialAndSecondNetworkFlowsCompleteWhenTheyEnd) {
  ASSERT_TRUE(harness().RunUntil([&] { return ads->InterstitialIsLoad(); }, 10));
  ads->InterstitialShow();
  harness().Step(2);
  // Still unset two frames in: the flow completes when the advert ends, not when it starts.
  EXPECT_FALSE(state->AdsVideoIsComplete);
  ASSERT_TRUE(harness().RunUntil([&] { return state->AdsVideoIsComplete; }, kAdFrames));
  // Closed: a new one is requested at once.
  EXPECT_TRUE(harness().RunUntil([&] { return ads->InterstitialIsLoad(); }, 10));

  for (const auto result :
       {kx::svc::ShowResult::Finished, kx::svc::ShowResult::Skipped, kx::svc::ShowResult::Failed}) {
    state->AdsVideoIsComplete = false;
    ads->secondNetwork()->Script().forcedResult = result;
    // Taken afresh for each result, so that a count added in one round cannot hide in the next.
    const UserData before = state->user;
    ads->RewardSecondNetworkAdsShow();
    ASSERT_TRUE(harness().RunUntil([&] { return state->AdsVideoIsComplete; }, kAdFrames));
    EXPECT_EQ(state->user.mainQuest.nowAdCount, before.mainQuest.nowAdCount);  // pays nothing
  }
}

TEST_F(AdsTest, AClosedEarlyVideoPaysNothingAndCompletes) {
  ads->firstNetwork()->Script().closeEarly = true;
  const std::int32_t cans = state->user.can;
  ASSERT_TRUE(LoadVideo());
  ASSERT_TRUE(WatchRewarded(3));
  EXPECT_EQ(state->user.can, cans);
  EXPECT_EQ(ads->IsAdsType, 3);  // unpaid: the purpose stays for the offer's next try
  // The next video arrives without another AdsRequestCheck from the test, so closing early still
  // leaves one ready to offer.
  EXPECT_TRUE(harness().RunUntil([&] { return ads->IsRewardBasedLoad(); }, 10));
}

}  // namespace
