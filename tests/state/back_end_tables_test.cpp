// The player's server tables through a first login, later logins, rebuilds and server errors.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/fault_injector.h"
#include "tests/state/back_end_fixture.h"

namespace {

using kx::svc::FaultKind;
using kx::svc::Where;

int MainQuestCount(const ResourceManager& rss) {
  int n = 0;
  for (const QuestData& row : rss.questInfo.mainQuestData)
    if (static_cast<int>(row.eQuestType) <= static_cast<int>(EQuestType::MapClear)) ++n;
  return n;
}

Where Interval(int type) {
  Where w;
  w.Equal("intervalType", type);
  return w;
}

TEST_F(BackEndTest, FirstLoginCreatesEveryRowOfTheNewPlayer) {
  FirstLogin();
  const std::vector<std::pair<std::string, int>> expected = {
      {"UserState_table", 1},       {"User_asset", 1},           {"WeaponItem_table", 1},
      {"BodyItem_table", 1},        {"WheelItem_table", 1},      {"ToolItem_table", 2},
      {"GeneralItem_table", 7},     {"WeaponPartItem_table", 0}, {"Item_table", 0},
      {"Chapter_Normal_table", 50}, {"Chapter_Hard_table", 50},  {"Stage_table", 15},
      {"QuestCountV2_table", 1},    {"StageData_table", 0},
  };
  for (const auto& [table, rows] : expected) EXPECT_EQ(RowCount(table), rows) << table;
  EXPECT_EQ(RowCount("QuestInfo_table", Interval(0)), 6);
  EXPECT_EQ(RowCount("QuestInfo_table", Interval(1)), 11);
  EXPECT_EQ(RowCount("QuestInfo_table", Interval(2)), MainQuestCount(ShippedTables()));
  EXPECT_EQ(PrivateRowCount("Assemble_table"), 1);
  EXPECT_FALSE(bm->assembleIndate.empty());
  EXPECT_TRUE(UserStateFlag("firstSetDataFinish"));
  EXPECT_TRUE(UserStateFlag("hasNickName"));
  EXPECT_TRUE(UserStateFlag("isFIrstInAppPurchase"));

  // The user-state row holds the 57 columns of its insert and the "isFirstLogin" update.
  const auto row = Rows("UserState_table").front();
  EXPECT_EQ(row.size(), 57u + 2u);  // + the "isFirstLogin" update and the row id "inDate"
  EXPECT_EQ(ServerValue::List(ServerValue::Column(row, "attendanceCheck2"))->size(), 14u);
  // Ids travel as exact decimal text.
  const auto weapon = Rows("WeaponItem_table").front();
  EXPECT_EQ(ServerValue::Int64(weapon, "id"), state->user.invenWeaponItems.front().id);
  EXPECT_EQ(state->user.invenGeneralItems.front().itemcode, "Nino");
  EXPECT_EQ(state->user.accountName, "Pilot");
}

TEST_F(BackEndTest, LaterLoginLoadsTheStateThatWasSaved) {
  FirstLogin();
  PlayALittle();
  state->user.firstExample.prolog_Tuto = true;
  bm->UpdatetUserState("prologTuto", true);
  const UserData saved = state->user;

  Restart();
  ASSERT_TRUE(bm->bmLogIn);  // the saved token
  ASSERT_TRUE(bm->bmGetUserIndate);
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_FALSE(bm->bmFirstLongIn);
  const UserData& loaded = state->user;
  EXPECT_EQ(loaded.accountName, saved.accountName);
  EXPECT_EQ(loaded.gold, saved.gold);
  EXPECT_EQ(loaded.cash, saved.cash);
  EXPECT_EQ(loaded.brandValue_SVH, saved.brandValue_SVH);
  EXPECT_EQ(loaded.invenWeaponItems, saved.invenWeaponItems);
  EXPECT_EQ(loaded.invenBodyItems, saved.invenBodyItems);
  EXPECT_EQ(loaded.invenWheelItems, saved.invenWheelItems);
  EXPECT_EQ(loaded.invenToolItems, saved.invenToolItems);
  EXPECT_EQ(loaded.invenGeneralItems, saved.invenGeneralItems);
  EXPECT_EQ(loaded.stageDatas, saved.stageDatas);
  EXPECT_EQ(loaded.chapterNormalQuests, saved.chapterNormalQuests);
  EXPECT_EQ(loaded.chapterHardQuests, saved.chapterHardQuests);
  EXPECT_EQ(loaded.stageQuests, saved.stageQuests);
  EXPECT_EQ(loaded.mainQuest, saved.mainQuest);
  EXPECT_EQ(loaded.collectionDatas, saved.collectionDatas);
  EXPECT_EQ(loaded.firstExample, saved.firstExample);
  EXPECT_EQ(loaded.assembleData, saved.assembleData);
  // And the whole record, field by field.
  EXPECT_EQ(loaded, saved);
}

TEST_F(BackEndTest, QuestRowsOfTheWrongCountOrMissingAreRebuiltFromTheQuestTable) {
  const auto expectDailyRebuilt = [this] {
    const auto daily = Rows("QuestInfo_table", Interval(0));
    ASSERT_EQ(daily.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(ServerValue::Int32(daily[i], "index"), i);
      EXPECT_EQ(ServerValue::Text(daily[i], "key"),
                ShippedTables().questInfo.dailyQuestData[i].key);
      EXPECT_EQ(state->user.mainQuest.dailyQuest[i].key,
                ShippedTables().questInfo.dailyQuestData[i].key);
      EXPECT_FALSE(state->user.mainQuest.dailyQuest[i].isClear);
    }
  };
  FirstLogin();
  // One daily row lost, and the hard-chapter table gone.
  Where lastDaily = Interval(0);
  lastDaily.Equal("index", 5);
  ASSERT_TRUE(Server().Tables().Delete("QuestInfo_table", lastDaily).IsSuccess());
  ASSERT_TRUE(Server().Tables().Delete("Chapter_Hard_table", Where()).IsSuccess());
  ASSERT_EQ(RowCount("QuestInfo_table", Interval(0)), 5);

  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  expectDailyRebuilt();
  EXPECT_EQ(RowCount("Chapter_Hard_table"), 50);
  ASSERT_EQ(state->user.chapterHardQuests.size(), 50u);
  EXPECT_EQ(state->user.chapterHardQuests.front().key, "Chapter_6_1");
  EXPECT_EQ(state->user.chapterHardQuests.back().key, "Chapter_10_10");
  // The weekly rows were whole and are loaded as they were.
  EXPECT_EQ(RowCount("QuestInfo_table", Interval(1)), 11);

  // The right number of rows, but a slot index outside the slots or one slot twice: a slot
  // would stay empty or hold the wrong quest, so the rows are rebuilt as for a short read.
  struct Case {
    const char* what;
    std::int32_t from, to;  // the row at slot `from` is rewritten to claim slot `to`
  };
  for (const Case& c : {Case{"an index outside the slots", 5, 9}, Case{"two rows at 4", 5, 4}}) {
    SCOPED_TRACE(c.what);
    Where row = Interval(0);
    row.Equal("index", c.from);
    kx::svc::Param index;
    index.Add("index", c.to);
    ASSERT_TRUE(Server().Tables().Update("QuestInfo_table", row, index).IsSuccess());
    ASSERT_EQ(RowCount("QuestInfo_table", Interval(0)), 6);
    Restart();
    ASSERT_TRUE(RunStartUpLoad());
    expectDailyRebuilt();
  }
}

TEST_F(BackEndTest, MoreThanAHundredRowsAreReadAndClearedWhole) {
  FirstLogin();
  for (int i = 0; i < 149; ++i) state->AddWeaponItem("WP_KMD_001", state->NewItemId(), i);
  ASSERT_EQ(RowCount("WeaponItem_table"), 150);
  const std::vector<InvenItem> saved = state->user.invenWeaponItems;

  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->user.invenWeaponItems, saved);

  bm->InitSchemaTable("WeaponItem_table");
  EXPECT_EQ(RowCount("WeaponItem_table"), 0);
}

TEST_F(BackEndTest, ServerErrorsAtTheFirstLoginTestNeverWipeThePlayer) {
  FirstLogin();
  state->AddNut(500);
  const int weapons = RowCount("WeaponItem_table");
  const int quests = RowCount("QuestInfo_table");

  struct Case {
    int failures;
    bool reported;
  };
  harness_->ExpectError("UserState_table read: server error: statusCode 500");
  for (const Case c : {Case{BackEndManager::kServerReadAttempts - 1, false},
                       Case{BackEndManager::kServerReadAttempts, true}}) {
    SCOPED_TRACE(c.failures);
    Restart();
    Server().Faults().Arm(FaultKind::ServerError, "Get", c.failures);
    EXPECT_FALSE(bm->isFirstLogin());
    EXPECT_FALSE(bm->bmFirstLongIn);
    EXPECT_EQ(bm->bmServerError, c.reported);
    EXPECT_EQ(bm->serverErrorText.empty(), !c.reported);
    EXPECT_EQ(state->serverSync().IsLoggedIn(), !c.reported);  // no pushes from a bad load
  }
  // The failed check started no first-login wipe, and a load that meets server errors on every
  // read rebuilds nothing either.
  Server().Faults().Arm(FaultKind::ServerError, "Get", 1000);
  ASSERT_TRUE(RunStartUpLoad());
  Server().Faults().Clear();
  EXPECT_EQ(RowCount("WeaponItem_table"), weapons);
  EXPECT_EQ(RowCount("QuestInfo_table"), quests);
  EXPECT_EQ(RowCount("UserState_table"), 1);
  EXPECT_EQ(ServerValue::Text(Rows("User_asset").front(), "gold"), "500");
  // The half-empty record in memory is never pushed over the player's rows.
  state->AddNut(1);
  EXPECT_EQ(ServerValue::Text(Rows("User_asset").front(), "gold"), "500");

  // Once the record is loaded, a failing read in play is reported but stops no push.
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  Server().Faults().Arm(FaultKind::ServerError, "Get", BackEndManager::kServerReadAttempts);
  EXPECT_TRUE(bm->isFirstInAppPurchase());
  EXPECT_TRUE(bm->bmServerError);
  state->AddNut(1);
  EXPECT_EQ(ServerValue::Text(Rows("User_asset").front(), "gold"), "501");
}

TEST_F(BackEndTest, AFirstLoginSetupCutShortIsDoneAgainAtTheNextStart) {
  SignIn();
  ASSERT_TRUE(bm->isFirstLogin());
  bm->CreateNickName("Pilot");
  ASSERT_TRUE(harness_->RunUntil([this] { return bm->nickCallback; }, 10));
  bm->InsertUserState_Init();
  bm->UpdatetUserState("isFirstLogin", false);
  bm->UpdatetUserState("hasNickName", true);
  // The game stops three frames into the setup.
  state->StartRoutine(state->MakePlayerInfo());
  harness_->Step(3);
  ASSERT_FALSE(UserStateFlag("firstSetDataFinish"));

  Restart();
  ASSERT_TRUE(bm->bmLogIn);
  EXPECT_TRUE(bm->IsSetupUnfinished());  // seen by the token login's nickname check
  EXPECT_TRUE(state->serverSync().IsFirstLogin());
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_TRUE(UserStateFlag("firstSetDataFinish"));
  EXPECT_FALSE(bm->IsSetupUnfinished());
  EXPECT_EQ(RowCount("User_asset"), 1);
  EXPECT_EQ(RowCount("GeneralItem_table"), 7);
  EXPECT_EQ(RowCount("Chapter_Normal_table"), 50);
  EXPECT_EQ(RowCount("QuestInfo_table", Interval(0)), 6);
  EXPECT_EQ(PrivateRowCount("Assemble_table"), 1);
  EXPECT_EQ(RowCount("UserState_table"), 1);
}

TEST_F(BackEndTest, AssemblyWithoutWeaponsAndDeveloperMode) {
  FirstLogin();
  MechaData bare = state->user.assembleData;
  bare.weaponKeyList.clear();
  bm->UpdataeAssembleData(bare);
  state->user.assembleData.weaponKeyList.clear();
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_TRUE(state->user.assembleData.weaponKeyList.empty());
  EXPECT_EQ(state->user.assembleData.bodyData.id, bare.bodyData.id);

  // Developer mode: the loads leave the record alone and nothing is written.
  engine->isDev = true;
  const UserData before = state->user;
  bm->LoadUserAsset();
  bm->LoadItem("WeaponItem_table", 0);
  bm->LoadDailyQuestInfo();
  bm->InsertItem("Item_table", InvenItem{});
  EXPECT_EQ(state->user, before);
  EXPECT_EQ(RowCount("Item_table"), 0);
}

}  // namespace
