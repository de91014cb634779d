// The ad stand-ins: loads with and without fill, the event order of a shown advert, early close,
// the countdown a render layer reads, and the second network's results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/first_ad_network.h"
#include "services/ads/second_ad_network.h"

namespace kx::svc {
namespace {

// Writes each event of the rewarded video into one list as text, so a test can compare the whole
// order at once.
class FirstNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ads.Initialize("app-id"));
    RewardedVideoAd& v = ads.RewardBasedVideo();
    v.onAdLoaded = [this] { events.push_back("loaded"); };
    // The reason is appended to the entry, so a load without fill appears as "failed No fill".
    v.onAdFailedToLoad = [this](const std::string& m) { events.push_back("failed " + m); };
    v.onAdOpening = [this] { events.push_back("opening"); };
    v.onAdStarted = [this] { events.push_back("started"); };
    v.onAdRewarded = [this](const AdReward&) { events.push_back("rewarded"); };
    v.onAdClosed = [this] { events.push_back("closed"); };
    ads.Script().adSeconds = 0.5;  // 30 frames at 60 per second
  }
  CallbackQueue queue;
  // Must stay declared after queue: members are built in order of declaration, and this
  // initialiser hands queue to the network.
  FirstAdNetwork ads{queue};
  std::vector<std::string> events;
};

TEST_F(FirstNetwork, NoFillFailsTheLoadAndNothingCanBeShown) {
  ads.Script().fill = false;
  ads.RewardBasedVideo().LoadAd("video-unit");
  queue.DeliverAll();
  EXPECT_EQ(events, (std::vector<std::string>{"failed No fill"}));
  EXPECT_FALSE(ads.RewardBasedVideo().IsLoaded());
  // Showing an advert that is not loaded does nothing: no event is added and no playback starts.
  ads.RewardBasedVideo().Show();
  queue.DeliverAll();
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(ads.Playback().showing);

  auto inter = ads.CreateInterstitial("inter-unit");
  bool failed = false;
  inter->onAdFailedToLoad = [&](const std::string&) { failed = true; };
  inter->LoadAd();
  queue.DeliverAll();
  EXPECT_TRUE(failed);
  EXPECT_FALSE(inter->IsLoaded());
}

TEST_F(FirstNetwork, AWatchedVideoRewardsThenClosesAndCountsDown) {
  ads.RewardBasedVideo().LoadAd("video-unit");
  queue.DeliverPending();
  ASSERT_TRUE(ads.RewardBasedVideo().IsLoaded());
  ads.RewardBasedVideo().Show();
  EXPECT_FALSE(ads.RewardBasedVideo().IsLoaded());  // shown once
  // Playback starts inside Show itself, before any event is delivered, so an overlay can draw at
  // once.
  EXPECT_DOUBLE_EQ(ads.Playback().secondsLeft, 0.5);
  EXPECT_EQ(ads.Playback().kind, "rewarded");
  for (int frame = 0; frame < 15; ++frame) queue.DeliverPending();
  // 15 frames at 60 per second are 0.25 s, which leaves 0.25 of the 0.5 s. The small tolerance
  // allows for rounding.
  EXPECT_NEAR(ads.Playback().secondsLeft, 0.25, 1e-9);
  EXPECT_EQ(events.back(), "started");
  queue.DeliverAll();
  // The reward comes before the close, so a close handler can already know whether one was earned.
  EXPECT_EQ(events,
            (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
  EXPECT_FALSE(ads.Playback().showing);
}

TEST_F(FirstNetwork, AnEarlyCloseGivesNoReward) {
  ads.Script().closeEarly = true;
  ads.RewardBasedVideo().LoadAd("video-unit");
  queue.DeliverPending();
  ads.RewardBasedVideo().Show();
  const int frames = queue.DeliverAll();
  // DeliverAll returns the number of frames it ran. The full advert lasts 30, and an early close
  // ends it at 15.
  EXPECT_EQ(frames, 15);  // half of the advert
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
}

TEST_F(FirstNetwork, InterstitialClosesAndADestroyedOneStaysSilent) {
  auto inter = ads.CreateInterstitial("inter-unit");
  int closed = 0;
  inter->onAdClosed = [&] { ++closed; };
  inter->LoadAd();
  queue.DeliverPending();
  ASSERT_TRUE(inter->IsLoaded());
  inter->Show();
  EXPECT_EQ(ads.Playback().kind, "interstitial");
  queue.DeliverAll();
  EXPECT_EQ(closed, 1);

  // A shown interstitial is used up, so it must be loaded again before the second Show.
  inter->LoadAd();
  queue.DeliverPending();
  inter->Show();
  // Destroyed in mid-show: the close event still due must not arrive, so closed stays at 1.
  inter->Destroy();
  queue.DeliverAll();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(inter->IsLoaded());
  inter.reset();  // pending events of a freed advert are dropped
  auto another = ads.CreateInterstitial("inter-unit");
  another->LoadAd();
  // Freed while its load is still pending. The delivery that follows must not call into the freed
  // object.
  another.reset();
  queue.DeliverAll();
}

TEST(SecondNetwork, ResultsFollowFillAndEarlyClose) {
  CallbackQueue queue;
  SecondAdNetwork ads(queue);
  std::vector<ShowResult> results;
  auto record = [&](ShowResult r) { results.push_back(r); };
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));  // not initialised
  // Showing before Initialize is answered with Failed, the first entry in results.
  ads.Show("rewardedVideo", record);
  ads.Initialize("game-id");
  ads.Script().adSeconds = 0.1;
  ASSERT_TRUE(ads.IsReady("rewardedVideo"));
  queue.DeliverAll();
  ads.Show("rewardedVideo", record);
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));  // one at a time
  queue.DeliverAll();
  ads.Script().closeEarly = true;
  ads.Show("rewardedVideo", record);
  queue.DeliverAll();
  // Cleared before a result is forced, so that the last Failed comes from forcedResult alone.
  ads.Script().closeEarly = false;
  ads.Script().forcedResult = ShowResult::Failed;
  ads.Show("rewardedVideo", record);
  queue.DeliverAll();
  ads.Script().fill = false;
  // The network is initialised and idle here, so only the missing fill makes it not ready.
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished,
                                              ShowResult::Skipped, ShowResult::Failed}));
}

}  // namespace
}  // namespace kx::svc
