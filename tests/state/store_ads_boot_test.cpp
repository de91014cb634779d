// The store and ad services start with the game: registered in the boot scene's service list,
// on the engine's service queue.

#include <gtest/gtest.h>

#include "state/google_ads_manager.h"
#include "state/in_app_manager.h"
#include "tests/foundation/boot_fixture.h"

namespace {

using boot_test::BootTest;
using boot_test::IndexOf;

TEST_F(BootTest, StoreAndAdServicesStartWithTheGame) {
  ASSERT_TRUE(BootToTitle());
  const std::vector<std::string> lines = harness->LogLines();
  const int bm = IndexOf(lines, "BackEndManager Init Complete");
  const int iap = IndexOf(lines, "InAppManager Init Complete");
  const int ads = IndexOf(lines, "GoogleAdsManager Init Complete");
  const int core = IndexOf(lines, "CoreInit()");
  ASSERT_GE(bm, 0);
  EXPECT_LT(bm, iap);
  EXPECT_LT(iap, ads);
  EXPECT_LT(ads, core);
  ASSERT_NE(Core::IAP(), nullptr);
  ASSERT_NE(Core::ADS(), nullptr);
  // Both answer between frames through the one service queue.
  EXPECT_TRUE(Core::IAP()->IsInAppReady);
  EXPECT_TRUE(Core::IAP()->IsInitialized());
  EXPECT_EQ(Core::ADS()->android_Interstitial_ID, "kxm-interstitial");
  EXPECT_TRUE(harness->RunUntil([] { return Core::ADS()->InterstitialIsLoad(); }, 10));
}

}  // namespace
