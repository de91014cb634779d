/*
 * Forwards the state layer's saves, loads and clears to BackEndManager. Each call fetches the
 * manager from bm_ again, so the object can outlive it. Without a manager, saves and loads do
 * nothing and questions answer false or no value, but SendTogether still runs its callback. The
 * void calls pass no result back, so a caller cannot tell from them whether a row was stored.
 */
#include "state/back_end_state_sync.h"

// The answer comes from the manager's IsSyncAllowed, not from its bare login flag bmLogIn.
bool BackEndStateSync::IsLoggedIn() const {
  const BackEndManager* bm = bm_.Get();
  return bm != nullptr && bm->IsSyncAllowed();
}

// An empty result is possible, so callers must check it before using the time.
std::optional<kx::DateTime> BackEndStateSync::GetBackendServerTime() {
  BackEndManager* bm = bm_.Get();
  return bm != nullptr ? bm->TryGetBackendServerTime() : std::nullopt;
}

// The enum is turned into the server's table name here, because the manager takes table names as
// strings.
void BackEndStateSync::InsertItem(ETableName table, const InvenItem& item) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertItem(std::string(ETableNameText(table)), item);
}

void BackEndStateSync::UpdateItem(ETableName table, const InvenItem& item) {
  if (BackEndManager* bm = bm_.Get()) bm->UpdateItem(std::string(ETableNameText(table)), item);
}

void BackEndStateSync::DeleteItem(ETableName table, const InvenItem& item) {
  if (BackEndManager* bm = bm_.Get()) bm->DeleteItem(std::string(ETableNameText(table)), item);
}

void BackEndStateSync::UpdateUserAsset(const UserData& user) {
  if (BackEndManager* bm = bm_.Get()) bm->UpdateUserAsset(user);
}

// The manager drops this update until it knows the row's id, so InsertAssembleData or
// LoadAssembleData has to come first.
void BackEndStateSync::UpdateAssembleData(const MechaData& data) {
  if (BackEndManager* bm = bm_.Get()) bm->UpdataeAssembleData(data);
}

void BackEndStateSync::UpdateQuestInfo(const MainQuestData& quest, int intervalType, int index) {
  if (BackEndManager* bm = bm_.Get()) bm->UpdateQuestInfo(quest, intervalType, index);
}

void BackEndStateSync::UpdateQuestCount(const MainQuest& quest) {
  if (BackEndManager* bm = bm_.Get()) bm->UpdateQuestCount(quest);
}

// The table name is fixed here; it is the same one that LoadStageDataInfo reads.
void BackEndStateSync::InsertStageDataInfo(const StageData& data) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertStageDataInfo("StageData_table", data);
}

void BackEndStateSync::SendTogether(const std::function<void()>& sends) {
  if (BackEndManager* bm = bm_.Get())
    bm->SendRowsTogether(sends);
  else
    sends();
}

// True if the last check found no user-state row, or if a row exists but its setup never finished,
// so an interrupted setup is done again. No read happens here: the manager must have read the row
// before.
bool BackEndStateSync::IsFirstLogin() const {
  const BackEndManager* bm = bm_.Get();
  return bm != nullptr && (bm->bmFirstLongIn || bm->IsSetupUnfinished());
}

void BackEndStateSync::GetGachaTableList() {
  if (BackEndManager* bm = bm_.Get()) bm->GetGachaTableList();
}

// For tables read by owner; private tables are cleared through InitTable.
void BackEndStateSync::InitSchemaTable(const std::string& table) {
  if (BackEndManager* bm = bm_.Get()) bm->InitSchemaTable(table);
}

void BackEndStateSync::InitTable(const std::string& table) {
  if (BackEndManager* bm = bm_.Get()) bm->InitTable(table);
}

void BackEndStateSync::LoadUserState() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadUserState();
}

// The kind is the number the manager's LoadItem switches on, from 0 for weapons to 6 for general
// items, and it must fit the table.
void BackEndStateSync::LoadItem(const std::string& table, int kind) {
  if (BackEndManager* bm = bm_.Get()) bm->LoadItem(table, kind);
}

void BackEndStateSync::LoadUserAsset() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadUserAsset();
}

// Call this after the general items are loaded, since their keys and levels are looked up by id.
void BackEndStateSync::LoadAssembleData() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadAssembleData();
}

void BackEndStateSync::LoadStageDataInfo() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadStageDataInfo();
}

void BackEndStateSync::LoadChapterNormalInfo() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadChapterNormalInfo();
}

void BackEndStateSync::LoadChapterHardInfo() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadChapterHardInfo();
}

void BackEndStateSync::LoadStageInfo() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadStageInfo();
}

void BackEndStateSync::LoadDailyQuestInfo() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadDailyQuestInfo();
}

void BackEndStateSync::LoadWeeklyQuestInfo() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadWeeklyQuestInfo();
}

// The enum is passed on as its number, so reordering EQuestType would change which quests are
// loaded.
void BackEndStateSync::LoadMainQuestInfo(EQuestType type) {
  if (BackEndManager* bm = bm_.Get()) bm->LoadMainQuestInfo(static_cast<int>(type));
}

void BackEndStateSync::LoadQuestCount() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadQuestCount();
}

// Replaces the list in memory and also forgets the codes still waiting to be sent again.
void BackEndStateSync::LoadCollections() {
  if (BackEndManager* bm = bm_.Get()) bm->LoadCollections();
}

void BackEndStateSync::InsertUserAsset(const UserData& user) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertUserAsset(user);
}

void BackEndStateSync::InsertAssembleData(const MechaData& data) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertAssembleData(data);
}

void BackEndStateSync::InsertStageInfo(const StageQuest& quest) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertStageInfo(quest);
}

void BackEndStateSync::InsertChapterNormalInfo(const StageQuest& quest) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertChapterNormalInfo(quest);
}

void BackEndStateSync::InsertChapterHardInfo(const StageQuest& quest) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertChapterHardInfo(quest);
}

void BackEndStateSync::InsertQuestInfo(const MainQuestData& quest, int intervalType, int index) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertQuestInfo(quest, intervalType, index);
}

void BackEndStateSync::InsertQuestCount(const MainQuest& quest) {
  if (BackEndManager* bm = bm_.Get()) bm->InsertQuestCount(quest);
}

// Sending "firstSetDataFinish" as true also clears the manager's unfinished-setup flag, which
// IsFirstLogin depends on, so it belongs after the other setup rows.
void BackEndStateSync::UpdatetUserState(const std::string& column, bool value) {
  if (BackEndManager* bm = bm_.Get()) bm->UpdatetUserState(column, value);
}
