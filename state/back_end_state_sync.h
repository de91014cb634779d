#pragma once
// The player-state holder's side of the game-server client: each call goes to the
// BackEndManager operation of the same name, through a handle, so that it does nothing once the
// manager is gone. Pushes go out only while BackEndManager::IsSyncAllowed().

#include "engine/core/ref.h"
#include "state/back_end_manager.h"
#include "state/state_server_sync.h"

class BackEndStateSync final : public StateServerSync {
 public:
  explicit BackEndStateSync(kx::Ref<BackEndManager> manager) : bm_(manager) {}

  bool IsLoggedIn() const override;
  std::optional<kx::DateTime> GetBackendServerTime() override;
  void InsertItem(ETableName table, const InvenItem& item) override;
  void UpdateItem(ETableName table, const InvenItem& item) override;
  void DeleteItem(ETableName table, const InvenItem& item) override;
  void UpdateUserAsset(const UserData& user) override;
  void InsertStageDataInfo(const StageData& data) override;
  void SendTogether(const std::function<void()>& sends) override;
  void UpdateAssembleData(const MechaData& data) override;
  void UpdateQuestInfo(const MainQuestData& quest, int intervalType, int index) override;
  void UpdateQuestCount(const MainQuest& quest) override;
  /// A first login, or a user-state row whose first-login setup never finished.
  bool IsFirstLogin() const override;
  void GetGachaTableList() override;
  void InitSchemaTable(const std::string& table) override;
  void InitTable(const std::string& table) override;
  void LoadUserState() override;
  void LoadItem(const std::string& table, int kind) override;
  void LoadUserAsset() override;
  void LoadAssembleData() override;
  void LoadStageDataInfo() override;
  void LoadChapterNormalInfo() override;
  void LoadChapterHardInfo() override;
  void LoadStageInfo() override;
  void LoadDailyQuestInfo() override;
  void LoadWeeklyQuestInfo() override;
  void LoadMainQuestInfo(EQuestType type) override;
  void LoadQuestCount() override;
  void LoadCollections() override;
  void InsertUserAsset(const UserData& user) override;
  void InsertAssembleData(const MechaData& data) override;
  void InsertStageInfo(const StageQuest& quest) override;
  void InsertChapterNormalInfo(const StageQuest& quest) override;
  void InsertChapterHardInfo(const StageQuest& quest) override;
  void InsertQuestInfo(const MainQuestData& quest, int intervalType, int index) override;
  void InsertQuestCount(const MainQuest& quest) override;
  void UpdatetUserState(const std::string& column, bool value) override;

 private:
  kx::Ref<BackEndManager> bm_;
};
