#pragma once
// What the player-state holder asks of the game server. The holder changes its records in
// memory first and then, only while IsLoggedIn(), sends the changed row through this interface;
// the start-up load of server mode reads and seeds the player's rows through it. The game-server
// client implements it on BackEndManager (each call maps to the operation of the same name);
// NullStateServerSync is the local-save mode, where nothing is sent and nobody is logged in.
//
// Every call is made on the main thread and returns once its reply has been read; the holder
// never reads a push's outcome (a failed push leaves memory changed). The loads fill the record
// held by Core::STATE() themselves, through the holder's list operations
// (AddWeaponItem(InvenItem), AddStageDataInLoad, AddDailyQuest, ...), and leave their part of
// the record as it was when the read fails.

#include <functional>
#include <optional>
#include <string>

#include "engine/io/date_time.h"
#include "foundation/records/e_quest_type.h"
#include "foundation/records/inven_item.h"
#include "foundation/records/main_quest.h"
#include "foundation/records/main_quest_data.h"
#include "foundation/records/mecha_data.h"
#include "foundation/records/stage_data.h"
#include "foundation/records/stage_quest.h"
#include "foundation/records/user_data.h"
#include "state/e_table_name.h"

class StateServerSync {
 public:
  StateServerSync() = default;
  StateServerSync(const StateServerSync&) = delete;
  StateServerSync& operator=(const StateServerSync&) = delete;
  virtual ~StateServerSync() = default;

  // --- what the holder's operations use ----------------------------------------------------
  /// BackEndManager.bmLogIn: the player is logged in; rows are sent only then.
  virtual bool IsLoggedIn() const = 0;
  /// BackEndManager.GetBackendServerTime: the server's "utcTime"; nullopt when no time came back.
  virtual std::optional<kx::DateTime> GetBackendServerTime() = 0;
  /// A new inventory row, a changed one (all fields, isNewCheck included), a removed one.
  virtual void InsertItem(ETableName table, const InvenItem& item) = 0;
  virtual void UpdateItem(ETableName table, const InvenItem& item) = 0;
  virtual void DeleteItem(ETableName table, const InvenItem& item) = 0;
  /// Rewrites every column of the player's "User_asset" row from `user`.
  virtual void UpdateUserAsset(const UserData& user) = 0;
  /// A new "StageData_table" row.
  virtual void InsertStageDataInfo(const StageData& data) = 0;
  /// Runs `sends` (pushes through this interface) so that its rows reach the server in one
  /// transaction: a save point that changes many rows pays one commit. Runs `sends` always.
  virtual void SendTogether(const std::function<void()>& sends) { sends(); }
  /// Rewrites the player's assembly row, a quest entry (intervalType and index as for
  /// InsertQuestInfo) and the quest-count row.
  virtual void UpdateAssembleData(const MechaData& data) = 0;
  virtual void UpdateQuestInfo(const MainQuestData& quest, int intervalType, int index) = 0;
  virtual void UpdateQuestCount(const MainQuest& quest) = 0;

  // --- the start-up load of server mode ------------------------------------------------------
  /// BackEndManager.bmFirstLongIn: the account had no user-state row at this login.
  virtual bool IsFirstLogin() const = 0;
  virtual void GetGachaTableList() = 0;
  /// Deletes every row of the player in a schema table / a private table (by table name).
  virtual void InitSchemaTable(const std::string& table) = 0;
  virtual void InitTable(const std::string& table) = 0;
  virtual void LoadUserState() = 0;
  /// Reads one inventory table into the list of `kind` (0 weapons ... 6 generals).
  virtual void LoadItem(const std::string& table, int kind) = 0;
  virtual void LoadUserAsset() = 0;
  /// Reads the assembly row; the implementation calls StateManager::MakeAssembleFromDB.
  virtual void LoadAssembleData() = 0;
  virtual void LoadStageDataInfo() = 0;
  virtual void LoadChapterNormalInfo() = 0;
  virtual void LoadChapterHardInfo() = 0;
  virtual void LoadStageInfo() = 0;
  virtual void LoadDailyQuestInfo() = 0;
  virtual void LoadWeeklyQuestInfo() = 0;
  virtual void LoadMainQuestInfo(EQuestType type) = 0;
  virtual void LoadQuestCount() = 0;
  virtual void LoadCollections() = 0;
  virtual void InsertUserAsset(const UserData& user) = 0;
  virtual void InsertAssembleData(const MechaData& data) = 0;
  virtual void InsertStageInfo(const StageQuest& quest) = 0;
  virtual void InsertChapterNormalInfo(const StageQuest& quest) = 0;
  virtual void InsertChapterHardInfo(const StageQuest& quest) = 0;
  /// intervalType 0 daily, 1 weekly, 2 main; index = slot or position in its list.
  virtual void InsertQuestInfo(const MainQuestData& quest, int intervalType, int index) = 0;
  virtual void InsertQuestCount(const MainQuest& quest) = 0;
  /// Sets one flag column of the player's "UserState_table" row.
  virtual void UpdatetUserState(const std::string& column, bool value) = 0;
};

/// Local-save mode: never logged in, sends and loads nothing.
class NullStateServerSync : public StateServerSync {
 public:
  bool IsLoggedIn() const override { return false; }
  std::optional<kx::DateTime> GetBackendServerTime() override { return std::nullopt; }
  void InsertItem(ETableName, const InvenItem&) override {}
  void UpdateItem(ETableName, const InvenItem&) override {}
  void DeleteItem(ETableName, const InvenItem&) override {}
  void UpdateUserAsset(const UserData&) override {}
  void InsertStageDataInfo(const StageData&) override {}
  void UpdateAssembleData(const MechaData&) override {}
  void UpdateQuestInfo(const MainQuestData&, int, int) override {}
  void UpdateQuestCount(const MainQuest&) override {}
  bool IsFirstLogin() const override { return false; }
  void GetGachaTableList() override {}
  void InitSchemaTable(const std::string&) override {}
  void InitTable(const std::string&) override {}
  void LoadUserState() override {}
  void LoadItem(const std::string&, int) override {}
  void LoadUserAsset() override {}
  void LoadAssembleData() override {}
  void LoadStageDataInfo() override {}
  void LoadChapterNormalInfo() override {}
  void LoadChapterHardInfo() override {}
  void LoadStageInfo() override {}
  void LoadDailyQuestInfo() override {}
  void LoadWeeklyQuestInfo() override {}
  void LoadMainQuestInfo(EQuestType) override {}
  void LoadQuestCount() override {}
  void LoadCollections() override {}
  void InsertUserAsset(const UserData&) override {}
  void InsertAssembleData(const MechaData&) override {}
  void InsertStageInfo(const StageQuest&) override {}
  void InsertChapterNormalInfo(const StageQuest&) override {}
  void InsertChapterHardInfo(const StageQuest&) override {}
  void InsertQuestInfo(const MainQuestData&, int, int) override {}
  void InsertQuestCount(const MainQuest&) override {}
  void UpdatetUserState(const std::string&, bool) override {}
};
