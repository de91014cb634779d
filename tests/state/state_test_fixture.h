/*
 * Sets up a StateManager that tests can load, save and restart, and turns what it tells the server
 * and the screen into lines of text. SetUp starts the engine, fixes key, IV and clock and makes
 * the first holder; a test may then install the recorders and run the load, which is stepped frame
 * by frame until its routine ends. The recorders append to vectors owned by the test, so the order
 * of calls can be compared as a list. Restart replaces the holder but leaves files, clock, key and
 * recorded calls alone, so whatever was installed on the old holder must be installed again.
 */
#pragma once
// A holder on a headless engine: a fresh data folder, a fixed key and IV, a pinned clock, the
// shipped tables, and a game server that records what it was sent.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/clock.h"
#include "foundation/saves/save_config.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"
#include "tests/support/harness.h"

/// Records every call as one line ("UpdateItem BodyItem_table BD_KMD_02_001 parts=3").
class RecordingSync final : public StateServerSync {
 public:
  // The vector is borrowed and must outlive the recorder. LogIn passes the fixture's `calls`,
  // which is not cleared by Restart, so lines from several holders follow one another.
  explicit RecordingSync(std::vector<std::string>* calls) : calls_(calls) {}
  // The defaults describe a returning player who is logged in. Tests change these fields through
  // the pointer from LogIn, and each query reads the current value.
  bool loggedIn = true;
  bool firstLogin = false;
  std::optional<kx::DateTime> serverTime;

  bool IsLoggedIn() const override { return loggedIn; }
  std::optional<kx::DateTime> GetBackendServerTime() override { return serverTime; }
  void InsertItem(ETableName t, const InvenItem& i) override { Item("InsertItem", t, i); }
  void UpdateItem(ETableName t, const InvenItem& i) override { Item("UpdateItem", t, i); }
  void DeleteItem(ETableName t, const InvenItem& i) override { Item("DeleteItem", t, i); }
  void UpdateUserAsset(const UserData& u) override {
    Add("UpdateUserAsset gold=" + std::to_string(u.gold) + " cash=" + std::to_string(u.cash));
  }
  void InsertStageDataInfo(const StageData& d) override {
    Add("InsertStageDataInfo " + StateManager::StageRecordName(d));
  }
  // The argument is dropped: the line shows that the call was made and where it stands in the
  // order, not what was sent.
  void UpdateAssembleData(const MechaData&) override { Add("UpdateAssembleData"); }
  void UpdateQuestInfo(const MainQuestData& q, int interval, int index) override {
    Add("UpdateQuestInfo " + q.key + " " + std::to_string(interval) + " " + std::to_string(index));
  }
  void UpdateQuestCount(const MainQuest&) override { Add("UpdateQuestCount"); }
  bool IsFirstLogin() const override { return firstLogin; }
  void GetGachaTableList() override { Add("GetGachaTableList"); }
  void InitSchemaTable(const std::string& t) override { Add("InitSchemaTable " + t); }
  void InitTable(const std::string& t) override { Add("InitTable " + t); }
  void LoadUserState() override { Add("LoadUserState"); }
  void LoadItem(const std::string& t, int kind) override {
    Add("LoadItem " + t + " " + std::to_string(kind));
  }
  void LoadUserAsset() override { Add("LoadUserAsset"); }
  void LoadAssembleData() override { Add("LoadAssembleData"); }
  void LoadStageDataInfo() override { Add("LoadStageDataInfo"); }
  void LoadChapterNormalInfo() override { Add("LoadChapterNormalInfo"); }
  void LoadChapterHardInfo() override { Add("LoadChapterHardInfo"); }
  void LoadStageInfo() override { Add("LoadStageInfo"); }
  void LoadDailyQuestInfo() override { Add("LoadDailyQuestInfo"); }
  void LoadWeeklyQuestInfo() override { Add("LoadWeeklyQuestInfo"); }
  // Written as the number of the enum value, so a test can build the expected lines with a
  // counting loop.
  void LoadMainQuestInfo(EQuestType t) override {
    Add("LoadMainQuestInfo " + std::to_string(static_cast<int>(t)));
  }
  void LoadQuestCount() override { Add("LoadQuestCount"); }
  void LoadCollections() override { Add("LoadCollections"); }
  void InsertUserAsset(const UserData&) override { Add("InsertUserAsset"); }
  void InsertAssembleData(const MechaData&) override { Add("InsertAssembleData"); }
  void InsertStageInfo(const StageQuest& q) override { Add("InsertStageInfo " + q.key); }
  void InsertChapterNormalInfo(const StageQuest& q) override {
    Add("InsertChapterNormalInfo " + q.key);
  }
  void InsertChapterHardInfo(const StageQuest& q) override {
    Add("InsertChapterHardInfo " + q.key);
  }
  void InsertQuestInfo(const MainQuestData& q, int interval, int index) override {
    Add("InsertQuestInfo " + q.key + " " + std::to_string(interval) + " " + std::to_string(index));
  }
  void InsertQuestCount(const MainQuest&) override { Add("InsertQuestCount"); }
  void UpdatetUserState(const std::string& c, bool v) override {
    Add("UpdatetUserState " + c + (v ? " true" : " false"));
  }

 private:
  void Add(std::string line) { calls_->push_back(std::move(line)); }
  // One format for insert, update and delete, for example "UpdateItem ToolItem_table TO_WP_019
  // parts=0 value=0". Id, level and links are left out, so a test that cares about them has to
  // check the player record.
  void Item(const char* what, ETableName t, const InvenItem& i) {
    Add(std::string(what) + " " + std::string(ETableNameText(t)) + " " + i.itemcode +
        " parts=" + std::to_string(i.parts) + " value=" + std::to_string(i.value));
  }
  std::vector<std::string>* calls_;
};

/// Records the gauge and touch-pad calls ("gage on", "percent 10", "touch").
class RecordingScreen final : public StateLoadScreen {
 public:
  explicit RecordingScreen(std::vector<std::string>* calls) : calls_(calls) {}
  void SetTinyGage(bool show) override { calls_->push_back(show ? "gage on" : "gage off"); }
  void StartSyncUpdate() override { calls_->push_back("sync update"); }
  // The cast drops the fraction, so 10.0 gives "percent 10" and 99.9 would give "percent 99".
  void SetSyncPercent(float p) override {
    calls_->push_back("percent " + std::to_string(static_cast<int>(p)));
  }
  void ReadyTouchPad() override { calls_->push_back("touch"); }

 private:
  std::vector<std::string>* calls_;
};

class StateTest : public ::testing::Test {
 protected:
  static const ResourceManager& ShippedTables() {
    // Loaded once and shared by every test of the binary; the tables are read only.
    static ResourceManager tables;
    // A function-local static, so LoadAll runs at the first call and its result is kept. If it
    // failed, each later caller reports that too, not just the first test.
    static const bool loaded = tables.LoadAll();
    EXPECT_TRUE(loaded);
    return tables;
  }

  // The order matters: the engine must exist before a game object can be created, and key, IV and
  // clock are set before the holder can read or stamp anything.
  void SetUp() override {
    harness_ = std::make_unique<kx::test::Harness>();
    ASSERT_TRUE(SaveConfig::SetKeyText("TestKey-0123456789abcdef"));
    ASSERT_TRUE(SaveConfig::SetIVText("TestIV-ABCDEFGHI"));
    kx::Clock::SetNow(kx::DateTime(2024, 1, 15, 12, 0, 0, 0, kx::DateTimeKind::Utc));
    kx::Debug::ClearRecent();
    state = MakeHolder();
  }
  void TearDown() override {
    // Ends the engine while `calls` still exists; as a later member, `calls` would otherwise be
    // destroyed before the harness. Clock and key are shared by the whole process and are put back
    // for the tests that follow.
    harness_.reset();
    kx::Clock::UseRealTime();
    SaveConfig::Reset();
  }

  /// A new holder on its own object, as a fresh run would have it.
  StateManager* MakeHolder(const ResourceManager* tables = nullptr) {
    kx::GameObject* object = kx::GameObject::Create("StateManager");
    StateManager* holder = object->AddComponent<StateManager>();
    holder->UseTables(tables ? tables : &ShippedTables());
    return holder;
  }
  /// Drops the current holder and makes a new one (a restart of the game on the same files).
  void Restart(bool linkDataBase = false) {
    kx::Object::Destroy(state->gameObject());
    harness_->Step();
    state = MakeHolder();
    state->SetServerModeWithoutBoot(linkDataBase);
  }
  /// Logs in a recording game server.
  RecordingSync* LogIn() {
    auto sync = std::make_unique<RecordingSync>(&calls);
    // Taken before the move, which empties `sync`. The holder owns the recorder from then on, so
    // the pointer must not be used after the next Restart.
    RecordingSync* raw = sync.get();
    state->SetServerSync(std::move(sync));
    return raw;
  }
  /// Runs the start-up load to its end; false when it did not end within `maxFrames`.
  bool RunStartUpLoad(int maxFrames = 60) {
    const kx::RoutineHandle load = state->StartRoutine(state->MakePlayerInfo());
    return harness_->RunUntil([&load] { return !load.running(); }, maxFrames);
  }
  kx::test::Harness& harness() { return *harness_; }

  std::unique_ptr<kx::test::Harness> harness_;
  // Not owned: it points to the component of the current game object, and Restart makes it point
  // to another one.
  StateManager* state = nullptr;
  std::vector<std::string> calls;
};
