// Purchases of a logged-in player through the game-server client: the first-purchase check and
// the purchase logs on the server, the asset row pushed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "services/game_server/server_admin.h"
#include "state/back_end_purchase_logs.h"
#include "state/in_app_manager.h"
#include "tests/state/back_end_fixture.h"

namespace {

// Runs two purchases against a game server whose database is a file, then opens that same file
// through the admin class to see what really arrived. Options changes just the database path, so
// the path there and the one given to ServerAdmin must stay equal. Login comes first, then the
// service's start-up, then the purchases.
class InAppServerTest : public BackEndTest {
 protected:
  OnlineServicesOptions Options() override {
    OnlineServicesOptions o = BackEndTest::Options();
    o.server.databasePath = (harness_->dataFolder() / "logs.db").string();
    return o;
  }
};

TEST_F(InAppServerTest, FirstPurchaseLogThenOnePurchaseLogPerPurchase) {
  FirstLogin();
  engine->usingLog = true;
  // Comes back as the quoted "4" under lastStage in the first log, so it has to be set before
  // buying.
  state->user.mainQuest.nowMapClearCount = 4;
  ASSERT_TRUE(bm->isFirstInAppPurchase());

  InAppManager* iap = kx::GameObject::Create("InAppManager")->AddComponent<InAppManager>();
  iap->UseState(state);
  iap->SetLogs(std::make_unique<BackEndPurchaseLogs>(bm));
  const kx::RoutineHandle init = iap->StartRoutine(iap->ManagerInitProcessing());
  ASSERT_TRUE(harness_->RunUntil([&] { return !init.running() && iap->IsInAppReady; }, 30));

  const std::int64_t cash = state->user.cash;
  for (const char* id : {"starcandy_42", "starcandy_185"}) {
    iap->BuyProductID(id);
    harness_->Step(3);
  }
  EXPECT_EQ(state->user.cash, cash + 42 + 185);
  EXPECT_FALSE(UserStateFlag("isFirstInAppPurchase"));

  kx::svc::ServerAdmin admin((harness_->dataFolder() / "logs.db").string());
  ASSERT_TRUE(admin.Valid());
  std::vector<std::string> logs;
  for (const auto& log : admin.ListLogs()) logs.push_back(log.logType + " " + log.params);
  // Two purchases leave three logs: the first writes first_InAppPurchase_log and then its
  // purchase_log, while the second finds the flag already cleared and adds just its purchase_log.
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_NE(logs[0].find("first_InAppPurchase_log"), std::string::npos);
  EXPECT_NE(logs[0].find("\"lastStage\""), std::string::npos);
  EXPECT_NE(logs[0].find("\"4\""), std::string::npos);
  EXPECT_NE(logs[1].find("purchase_log"), std::string::npos);
  EXPECT_NE(logs[1].find("starcandy_42"), std::string::npos);
  EXPECT_NE(logs[2].find("starcandy_185"), std::string::npos);

  const auto assets = Rows("User_asset");
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_NE(assets[0].dump().find(std::to_string(cash + 42 + 185)), std::string::npos);
}

}  // namespace
