// Login, nicknames, server time, game logs, mail and server draws against the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "foundation/core.h"
#include "services/fault_injector.h"
#include "services/game_server/server_admin.h"
#include "state/back_end_state_sync.h"
#include "state/service_callbacks.h"
#include "tests/state/back_end_fixture.h"

namespace {

using kx::svc::FaultKind;

TEST_F(BackEndTest, ServerAnswersComeThroughTheEnginesOneQueueInPostingOrder) {
  kx::svc::CallbackQueue* queue = ServiceCallbacks::Queue();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(&bm->services()->Queue(), queue);  // the store's and adverts' queue too
  std::vector<std::string> order;
  queue->Post([&order] { order.push_back("posted first"); });
  Server().Accounts().CreateNickname(
      "Early", [&order](const kx::svc::Reply&) { order.push_back("server"); });
  EXPECT_EQ(queue->PendingCount(), 2u);
  EXPECT_TRUE(order.empty());  // nothing inside the call
  ASSERT_TRUE(harness_->RunUntil([&order] { return order.size() == 2; }, 5));
  EXPECT_EQ(order, (std::vector<std::string>{"posted first", "server"}));
}

TEST_F(BackEndTest, NicknameAnswersFormatAndDuplicateCodes) {
  // Another player holds "Taken".
  const std::string other =
      bm->services()->Authority().Issue(kx::svc::Federation::Social, "someone-else");
  ASSERT_TRUE(Server().Accounts().FederationLogin(other, kx::svc::Federation::Social).IsSuccess());
  bool done = false;
  Server().Accounts().CreateNickname("Taken", [&done](const kx::svc::Reply&) { done = true; });
  ASSERT_TRUE(harness_->RunUntil([&done] { return done; }, 5));

  SignIn();
  state->user.accountName = "before";
  struct Case {
    std::string nick;
    std::string code;
  };
  for (const Case& c : {Case{" spaced", "400"}, Case{"", "400"}, Case{"Taken", "409"}}) {
    SCOPED_TRACE(c.nick);
    bm->nickCallback = false;
    bm->CreateNickName(c.nick);
    EXPECT_FALSE(bm->nickCallback);  // the answer comes between frames
    ASSERT_TRUE(harness_->RunUntil([this] { return bm->nickCallback; }, 5));
    EXPECT_EQ(bm->errCode, c.code);
    EXPECT_EQ(state->user.accountName, "before");
  }
  bm->CreateNickName("Fresh");
  harness_->Step(2);
  EXPECT_EQ(bm->errCode, "");
  EXPECT_EQ(bm->user_nickName, "Fresh");
  EXPECT_EQ(state->user.accountName, "Fresh");

  bm->UpdateNickName("Taken");  // refused: nothing changes, nothing is reported
  harness_->Step(2);
  EXPECT_EQ(bm->user_nickName, "Fresh");
  bm->UpdateNickName("Renamed");
  harness_->Step(2);
  EXPECT_EQ(state->user.accountName, "Renamed");
}

TEST_F(BackEndTest, SocialAndGuestLoginsAndLinkingAGuestAccount) {
  // A cancelled social login ends the step without a login.
  bm->services()->Social().ScriptNextLogin(kx::svc::SocialLogin::Outcome::Cancelled);
  bm->FaceBookInit();
  ASSERT_TRUE(harness_->RunUntil([this] { return bm->bmLoginStepEnd; }, 10));
  EXPECT_FALSE(bm->bmLogIn);
  EXPECT_TRUE(harness_->HasLine("User cancelled login"));

  // The guest login, then the guest account linked to game services.
  bm->bmLoginStepEnd = false;
  bm->GuestLogin();
  ASSERT_TRUE(harness_->RunUntil([this] { return bm->bmLoginStepEnd; }, 10));
  ASSERT_TRUE(bm->bmLogIn);
  bm->GetUserInDate();
  const std::string guest = bm->user_indate;
  EXPECT_FALSE(bm->user_id.empty());
  bm->GPGSInit();
  bm->ChangeToFederationGoogle();
  ASSERT_TRUE(harness_->RunUntil([this] { return bm->gpgBro.IsSuccess(); }, 10));

  // Signing in with game services now reaches the same account, inside the button press.
  Server().Accounts().Logout();
  bm->bmLogIn = false;
  bm->bmLoginStepEnd = false;
  bm->GPGSLogin();
  EXPECT_TRUE(bm->bmLogIn);
  EXPECT_TRUE(bm->bmLoginStepEnd);
  bm->GetUserInDate();
  EXPECT_EQ(bm->user_indate, guest);
}

TEST_F(BackEndTest, TokenLoginReadsTheNicknameOnlyWhenTheAccountHasOne) {
  SignIn();
  ASSERT_TRUE(bm->isFirstLogin());
  bm->InsertUserState_Init();  // no nickname yet
  Restart();
  EXPECT_TRUE(bm->bmLogIn);
  EXPECT_TRUE(bm->bmGetUserIndate);
  EXPECT_EQ(bm->user_nickName, "");
  EXPECT_FALSE(bm->user_indate.empty());
}

TEST_F(BackEndTest, ServerTimeIsOnTheDeviceClocksBasis) {
  SignIn();
  const kx::DateTime server = bm->GetBackendServerTime();
  EXPECT_EQ(server, StateManager::DeviceTimePlus9());
  EXPECT_EQ(server.Hour(), 14);
  EXPECT_EQ(server.Kind(), StateManager::DeviceTimePlus9().Kind());
  EXPECT_EQ(state->GetGameTime(), StateManager::DeviceTimePlus9());
  // A failed query falls back to the same basis.
  Server().Faults().Arm(FaultKind::ServerError, "GetServerTime");
  EXPECT_EQ(bm->GetBackendServerTime(), StateManager::DeviceTimePlus9());
}

class BackEndLogTest : public BackEndTest {
 protected:
  OnlineServicesOptions Options() override {
    OnlineServicesOptions o = BackEndTest::Options();
    o.server.databasePath = (harness_->dataFolder() / "logs.db").string();
    return o;
  }
};

TEST_F(BackEndLogTest, GameLogsAreWrittenOnlyWithUsingLogWhileLoggedIn) {
  bm->InsertGameLog("purchase_log", "product_ID", "starcandy_42");  // on, but not logged in
  engine->usingLog = true;
  bm->InsertGameLog("purchase_log", "product_ID", "starcandy_42");
  SignIn();
  engine->usingLog = false;
  bm->InsertGameLog("purchase_log", "product_ID", "starcandy_185");
  engine->usingLog = true;
  bm->InsertGameLog("first_clear_retry_log", "Chapter_1_3", "2");

  kx::svc::ServerAdmin admin((harness_->dataFolder() / "logs.db").string());
  ASSERT_TRUE(admin.Valid());
  const auto logs = admin.ListLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].logType, "first_clear_retry_log");
  EXPECT_NE(logs[0].params.find("Chapter_1_3"), std::string::npos);
}

TEST_F(BackEndTest, AnAdminPostIsTakenOnceAndUnknownRewardsAreNeverOffered) {
  SignIn();
  kx::svc::AdminPost good;
  good.title = "Gift";
  good.content = "For you";
  good.itemCode = ShippedTables().itemDataInfo.itemDataList.front().key;
  good.itemCount = 2;
  good.itemName = {"선물", "Gift", "ギフト", "Подарок"};
  const std::string goodId = Server().Mail().CreatePost(good);
  kx::svc::AdminPost bad = good;
  bad.itemCode = "IT_NoSuchThing_001";
  const std::string badId = Server().Mail().CreatePost(bad);
  ASSERT_FALSE(goodId.empty());
  ASSERT_FALSE(badId.empty());

  kx::Debug::ClearRecent();
  bm->GetPostListV2();
  EXPECT_TRUE(bm->receivePostInfos_Admin.empty());  // the list arrives between frames
  ASSERT_TRUE(harness_->RunUntil([this] { return !bm->receivePostInfos_Admin.empty(); }, 5));
  ASSERT_EQ(bm->receivePostInfos_Admin.size(), 2u);
  // The normal log holds the status and a count, never the posts themselves.
  EXPECT_TRUE(kx::Debug::HasLine("GetPostList: statusCode 200, 2 entries"));
  for (const std::string& line : kx::Debug::RecentLines())
    EXPECT_EQ(line.find("For you"), std::string::npos) << line;
  for (const ReceivePostInfo& post : bm->receivePostInfos_Admin) {
    EXPECT_EQ(post.onDate, post.id);
    if (post.id == goodId) {
      ASSERT_EQ(post.rewardItemList.size(), 1u);
      EXPECT_EQ(post.rewardItemList[0].itemCode, good.itemCode);
      EXPECT_EQ(post.rewardItemList[0].itemCount, 2);
      EXPECT_EQ(post.rewardItemList[0].itemName[3], "Подарок");
    } else {
      EXPECT_TRUE(post.rewardItemList.empty());  // the unknown code is left out
    }
  }

  Server().Faults().Arm(FaultKind::ServerError, "ReceivePost");
  // With debug lines on (off by default) the whole failed reply is kept for a developer.
  kx::Debug::SetDebugLines(true);
  EXPECT_FALSE(bm->ReceiveAdminPostV2(goodId));  // not confirmed: grant nothing
  kx::Debug::SetDebugLines(false);
  bool whole = false;
  for (const std::string& line : kx::Debug::RecentLines())
    whole = whole || line.rfind("ReceiveAdminPostV2: statusCode 500", 0) == 0;
  EXPECT_TRUE(whole);
  EXPECT_TRUE(kx::Debug::HasLine("ReceiveAdminPostV2: statusCode 500, 0 entries"));
  EXPECT_EQ(bm->receivePostInfos_Admin.size(), 2u);
  EXPECT_TRUE(bm->ReceiveAdminPostV2(goodId));
  EXPECT_FALSE(bm->ReceiveAdminPostV2(goodId));  // a second receipt confirms nothing
  EXPECT_EQ(bm->receivePostInfos_Admin.size(), 1u);

  bm->GetPostListV2();
  harness_->Step(2);
  ASSERT_EQ(bm->receivePostInfos_Admin.size(), 1u);
  EXPECT_EQ(bm->receivePostInfos_Admin[0].id, badId);
}

TEST_F(BackEndTest, ServerDrawsFillTheListOrFailAtOnce) {
  SignIn();
  bm->GetGachaTableList();
  const std::string field = bm->GetDicGachaTable("ALL_KMD_Nut");
  ASSERT_FALSE(field.empty());
  EXPECT_EQ(bm->dicGachaTable.size(), 10u);

  // 11: one multiple draw of 10 and one of 1; the single-draw call is not used.
  for (const char* line :
       {"GetProbablityGachaItem: statusCode 403", "GetProbablityGachaItemMulti: statusCode 500",
        "GetProbablityGachaItem: the draw of ", "GetDicGachaTable: no probability table"})
    harness_->ExpectError(line);
  Server().Faults().Arm(FaultKind::Refusal, "Draw", 1);
  ASSERT_TRUE(bm->GetProbablityGachaItem(field, 11));
  EXPECT_EQ(bm->gachaList.size(), 11u);
  EXPECT_FALSE(bm->isGachaListReady);
  EXPECT_FALSE(bm->GetProbablityGachaItem(field, 1));  // ignored while the cycle is open
  EXPECT_EQ(bm->gachaList.size(), 11u);
  harness_->Step(3);  // a physics step finds the list complete
  EXPECT_TRUE(bm->isGachaListReady);
  bm->ReadyToGacha();
  EXPECT_TRUE(bm->gachaList.empty());
  EXPECT_FALSE(bm->isGachaProcessing);

  // 1: the single-draw call, which is still refused once.
  EXPECT_FALSE(bm->GetProbablityGachaItem(field, 1));
  EXPECT_TRUE(bm->isGachaFailed);
  EXPECT_FALSE(bm->isGachaProcessing);  // the caller is not left waiting
  harness_->Step(3);
  EXPECT_FALSE(bm->isGachaListReady);
  ASSERT_TRUE(bm->GetProbablityGachaItem(field, 1));
  EXPECT_FALSE(bm->isGachaFailed);
  harness_->Step(3);
  EXPECT_TRUE(bm->isGachaListReady);
  bm->ReadyToGacha();

  // A failure half-way through an 11-draw leaves no partial list behind.
  Server().Faults().Arm(FaultKind::ServerError, "DrawMany", 1);
  EXPECT_FALSE(bm->GetProbablityGachaItem(field, 11));
  EXPECT_TRUE(bm->gachaList.empty());
  // A table the card list did not give fails without a call.
  EXPECT_EQ(bm->GetDicGachaTable("ALL_Nothing"), "");
  EXPECT_FALSE(bm->GetProbablityGachaItem(bm->GetDicGachaTable("ALL_Nothing"), 11));
  EXPECT_TRUE(bm->isGachaFailed);
  ASSERT_TRUE(bm->GetProbablityGachaItem(field, 20));
  EXPECT_EQ(bm->gachaList.size(), 20u);
}

TEST(BackEndBoot, ServerModeBootsAgainstTheStandInAndConnectsTheHolder) {
  GameEngine::SetOverrides({.linkDataBase = true});
  BackEndManager::SetServicesFactory([] {
    OnlineServicesOptions o;
    o.signInSubject = "boot-player";
    return std::make_unique<OnlineServices>(std::move(o));
  });
  {
    kx::test::Harness harness;
    ASSERT_TRUE(harness.LoadScene("Start"));
    EXPECT_TRUE(harness.RunUntil(
        [] { return kx::SceneManager::IsLoaded("Title") && kx::Debug::HasLine("Call Title"); },
        600));
    ASSERT_NE(Core::BM(), nullptr);
    EXPECT_TRUE(Core::BM()->bmInit);
    EXPECT_TRUE(harness.HasLine("Backend Init"));
    EXPECT_FALSE(Core::BM()->bmLogIn);  // no saved token on a new device
    ASSERT_NE(Core::STATE(), nullptr);
    EXPECT_NE(dynamic_cast<BackEndStateSync*>(&Core::STATE()->serverSync()), nullptr);
  }
  BackEndManager::SetServicesFactory({});
  GameEngine::SetOverrides({});
}

}  // namespace
