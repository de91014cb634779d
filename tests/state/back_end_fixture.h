#pragma once
// The game-server client against the real stand-in (SQLite ":memory:"): a boot object in server
// mode, a player-state holder and a BackEndManager on a headless engine, the shipped tables, a
// pinned clock. Restart() plays a new run of the game on the same server and device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/clock.h"
#include "foundation/boot/game_engine.h"
#include "foundation/saves/save_config.h"
#include "foundation/tables/resource_manager.h"
#include "services/game_server/time_text.h"
#include "services/server_value.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"
#include "tests/support/harness.h"

class BackEndTest : public ::testing::Test {
 protected:
  static const ResourceManager& ShippedTables() {
    static ResourceManager tables;
    static const bool loaded = tables.LoadAll();
    EXPECT_TRUE(loaded);
    return tables;
  }

  /// The server's clock and the device's clock show the same instant.
  static kx::DateTime Now() {
    return kx::DateTime(2026, 12, 27, 5, 0, 0, 0, kx::DateTimeKind::Utc);
  }

  void SetUp() override {
    harness_ = std::make_unique<kx::test::Harness>();
    ASSERT_TRUE(SaveConfig::SetKeyText("TestKey-0123456789abcdef"));
    ASSERT_TRUE(SaveConfig::SetIVText("TestIV-ABCDEFGHI"));
    kx::Clock::SetNow(Now());
    kx::GameObject* boot = kx::GameObject::Create("GameEngine");
    engine = boot->AddComponent<GameEngine>();
    engine->linkDataBase = true;
    harness_->Step();
    MakeRun(MakeServices());
    harness_->Step(2);  // the service's init answers; the saved-token login is tried
    ASSERT_TRUE(bm->bmInit);
  }

  void TearDown() override {
    harness_.reset();
    kx::Clock::UseRealTime();
    SaveConfig::Reset();
  }

  virtual OnlineServicesOptions Options() {
    OnlineServicesOptions o;
    o.server.databasePath = ":memory:";
    o.server.now = [] { return *kx::svc::ParseUtcText("2026-12-27T05:00:00.000Z"); };
    o.server.seed = 777;
    o.signInSubject = "player-one";
    return o;
  }
  std::unique_ptr<OnlineServices> MakeServices() {
    return std::make_unique<OnlineServices>(Options());
  }

  /// A holder and a client on fresh objects, as a new run of the game has them; the client
  /// asks the service to initialise (answered between the next two frames).
  void MakeRun(std::unique_ptr<OnlineServices> services) {
    state = kx::GameObject::Create("StateManager")->AddComponent<StateManager>();
    state->UseTables(&ShippedTables());
    bm = kx::GameObject::Create("BackEndManager")->AddComponent<BackEndManager>();
    bm->UseState(state);
    bm->UseTables(&ShippedTables());
    bm->SetServices(std::move(services));
    state->SetServerSync(bm->MakeStateSync());
    bm->StartServerInit();
  }

  /// The next run of the game on the same server and device (the login token is kept).
  void Restart() {
    std::unique_ptr<OnlineServices> services = bm->ReleaseServices();
    kx::Object::Destroy(state->gameObject());
    kx::Object::Destroy(bm->gameObject());
    harness_->Step();
    MakeRun(std::move(services));
    harness_->Step(2);
  }

  kx::svc::GameServer& Server() { return bm->services()->Server(); }

  /// The title's login: game-services sign-in, account row date, first-login test.
  void SignIn() {
    bm->GPGSInit();
    bm->GPGSLogin();
    ASSERT_TRUE(harness_->RunUntil([this] { return bm->bmLogIn; }, 10));
    bm->GetUserInDate();
    ASSERT_TRUE(bm->bmGetUserIndate);
  }

  /// The title's first login: sign-in, nickname, the user-state row, then the start-up load.
  void FirstLogin(const std::string& nick = "Pilot") {
    SignIn();
    ASSERT_TRUE(bm->isFirstLogin());
    state->isFirstLogin = true;
    bm->CreateNickName(nick);
    ASSERT_TRUE(harness_->RunUntil([this] { return bm->nickCallback; }, 10));
    ASSERT_EQ(bm->errCode, "");
    bm->InsertUserState_Init();
    bm->UpdatetUserState("isFirstLogin", false);
    bm->UpdatetUserState("hasNickName", true);
    ASSERT_TRUE(RunStartUpLoad());
  }

  /// A little play after the first login; every change reaches the server the way the game
  /// sends it (currencies, items, a stage record, quest counts and rows, a user-state list, a
  /// collection).
  void PlayALittle() {
    state->AddNut(1234);
    state->AddStar(56);
    state->AddUpstone_SVH(7);
    state->AddWeaponItem("WP_KMD_001", state->NewItemId(), 3);
    state->AddBodyItem("BD_KMD_02_001", state->NewItemId(), 2);
    state->AddToolItem("TO_WP_039", state->NewItemId());
    state->AddStageData("Chapter_1_1_Zone", EStageDataType::Zone, 2, "");
    state->user.mainQuest.nowEKillCount = 41;
    state->user.mainQuest.dailyCount[2] = 3;
    bm->UpdateQuestCount(state->user.mainQuest);
    state->user.chapterNormalQuests[4].nowValue[1] = 9;
    state->user.chapterNormalQuests[4].isClear = true;
    bm->UpdateChapterNormalInfo(state->user.chapterNormalQuests[4]);
    state->user.mainQuest.weeklyQuest[3].isClear = true;
    bm->UpdateQuestInfo(state->user.mainQuest.weeklyQuest[3], 1, 3);
    state->user.firstExample.chapter2_Clear[3] = true;
    bm->UpdatetUserState("chapter2Clear",
                         std::vector<bool>(state->user.firstExample.chapter2_Clear.begin(),
                                           state->user.firstExample.chapter2_Clear.end()));
    state->user.collectionDatas.push_back("COL_001");
    bm->InsertCollections("COL_001");
  }

  /// The start-up load to its end; false when it did not end within `maxFrames`.
  bool RunStartUpLoad(int maxFrames = 120) {
    const kx::RoutineHandle load = state->StartRoutine(state->MakePlayerInfo());
    return harness_->RunUntil([&load] { return !load.running(); }, maxFrames);
  }

  /// Every row of the player in a schema table (paged).
  std::vector<nlohmann::ordered_json> Rows(const std::string& table,
                                           kx::svc::Where where = kx::svc::Where()) {
    std::vector<nlohmann::ordered_json> rows;
    std::string key;
    while (true) {
      const kx::svc::Reply r = Server().Tables().Get(table, where, 100, key);
      if (!r.IsSuccess()) break;
      for (const auto& row : r.Body()["rows"]) rows.push_back(row);
      if (!r.FirstKey()) break;
      key = *r.FirstKey();
    }
    return rows;
  }
  int RowCount(const std::string& table, kx::svc::Where where = kx::svc::Where()) {
    return static_cast<int>(Rows(table, std::move(where)).size());
  }
  int PrivateRowCount(const std::string& table) {
    const kx::svc::Reply r = Server().Tables().GetPrivate(table, 100);
    return r.IsSuccess() ? static_cast<int>(r.Body()["rows"].size()) : 0;
  }
  bool UserStateFlag(const std::string& column) {
    const auto rows = Rows("UserState_table");
    return !rows.empty() && ServerValue::Flag(rows.front(), column).value_or(false);
  }

  std::unique_ptr<kx::test::Harness> harness_;
  GameEngine* engine = nullptr;
  StateManager* state = nullptr;
  BackEndManager* bm = nullptr;
};
