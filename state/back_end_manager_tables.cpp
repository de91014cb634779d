// BackEndManager: the user-state, asset, inventory, stage-record, assembly, collection and
// private tables, and the clearing of a player's rows.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/debug.h"
#include "services/server_value.h"
#include "state/back_end_manager.h"
#include "state/server_columns.h"
#include "state/state_manager.h"

namespace {

using kx::svc::Param;
using kx::svc::Reply;
using Json = BackEndManager::Json;

// The user-state row: the first-time and tutorial flags of the player record, in insert order.
constexpr std::tuple kUserStateColumns{
    ServerColumn<&FirstExample::wp_FirstLevelUp>{"wpFirstLevelUp"},
    ServerColumn<&FirstExample::bd_FirstLevelUp>{"bdFirstLevelUp"},
    ServerColumn<&FirstExample::bd_FirstPiece>{"bdFirstPiece"},
    ServerColumn<&FirstExample::wh_FirstLevelUp>{"whFirstLevelUp"},
    ServerColumn<&FirstExample::wh_FirstPiece>{"whFirstPiece"},
    ServerColumn<&FirstExample::gr_FirstLevelUp>{"grFirstLevelUp"},
    ServerColumn<&FirstExample::gr_FirstPiece>{"grFirstPiece"},
    ServerColumn<&FirstExample::chapter1_Clear>{"chapter1Clear"},
    ServerColumn<&FirstExample::chapter2_Clear>{"chapter2Clear"},
    ServerColumn<&FirstExample::chapter3_Clear>{"chapter3Clear"},
    ServerColumn<&FirstExample::chapter4_Clear>{"chapter4Clear"},
    ServerColumn<&FirstExample::chapter5_Clear>{"chapter5Clear"},
    ServerColumn<&FirstExample::chapter6_Clear>{"chapter6Clear"},
    ServerColumn<&FirstExample::chapter7_Clear>{"chapter7Clear"},
    ServerColumn<&FirstExample::chapter8_Clear>{"chapter8Clear"},
    ServerColumn<&FirstExample::chapter9_Clear>{"chapter9Clear"},
    ServerColumn<&FirstExample::chapter10_Clear>{"chapter10Clear"},
    ServerColumn<&FirstExample::chapter1_Reward>{"chapter1Reward"},
    ServerColumn<&FirstExample::chapter2_Reward>{"chapter2Reward"},
    ServerColumn<&FirstExample::chapter3_Reward>{"chapter3Reward"},
    ServerColumn<&FirstExample::chapter4_Reward>{"chapter4Reward"},
    ServerColumn<&FirstExample::chapter5_Reward>{"chapter5Reward"},
    ServerColumn<&FirstExample::chapter6_Reward>{"chapter6Reward"},
    ServerColumn<&FirstExample::chapter7_Reward>{"chapter7Reward"},
    ServerColumn<&FirstExample::chapter8_Reward>{"chapter8Reward"},
    ServerColumn<&FirstExample::chapter9_Reward>{"chapter9Reward"},
    ServerColumn<&FirstExample::chapter10_Reward>{"chapter10Reward"},
    ServerColumn<&FirstExample::stage_Normal_Reward>{"stageNormalReward"},
    ServerColumn<&FirstExample::stage_Hard_Reward>{"stageHardReward"},
    ServerColumn<&FirstExample::stage_Crazy_Reward>{"stageCrazyReward"},
    ServerColumn<&FirstExample::stage1_Clear>{"stage1Clear"},
    ServerColumn<&FirstExample::stage2_Clear>{"stage2Clear"},
    ServerColumn<&FirstExample::stage3_Clear>{"stage3Clear"},
    ServerColumn<&FirstExample::reviewCheck>{"reviewCheck"},
    ServerColumn<&FirstExample::prolog_Tuto>{"prologTuto"},
    ServerColumn<&FirstExample::lobby_Tuto0>{"lobbyTuto0"},
    ServerColumn<&FirstExample::lobby_Tuto1>{"lobbyTuto1"},
    ServerColumn<&FirstExample::lobby_Tuto2>{"lobbyTuto2"},
    ServerColumn<&FirstExample::lobby_Tuto3>{"lobbyTuto3"},
    ServerColumn<&FirstExample::lobby_Tuto4>{"lobbyTuto4"},
    ServerColumn<&FirstExample::lobby_Tuto5>{"lobbyTuto5"},
    ServerColumn<&FirstExample::lobby_Tuto6>{"lobbyTuto6"},
    ServerColumn<&FirstExample::lobby_Tuto7>{"lobbyTuto7"},
    ServerColumn<&FirstExample::lobby_Tuto8>{"lobbyTuto8"},
    ServerColumn<&FirstExample::weaponDestroy>{"weaponDestroy"},
    ServerColumn<&FirstExample::wheelDestroy>{"wheelDestroy"},
    ServerColumn<&FirstExample::firstToolGacha>{"firstToolGacha"},
    ServerColumn<&FirstExample::firstAdventureBoosKill>{"firstAdventureBoosKill"},
    ServerColumn<&FirstExample::firstMarkPieceDrop>{"firstMarkPieceDrop"},
    ServerColumn<&FirstExample::attendanceCheck>{"attendanceCheck"},
    ServerColumn<&FirstExample::attendanceCheck2>{"attendanceCheck2"},
    ServerColumn<&FirstExample::privacyPolicyCheck>{"privacyPolicyCheck"},
    ServerColumn<&FirstExample::termsOfServiceCheck>{"termsOfServiceCheck"},
};

// Turns an item id into the text that UpdateItem and DeleteItem match against the "id" column, so
// id 42 is looked up as "42".
std::string Dec(std::int64_t value) {
  return std::to_string(value);
}

// The asset row: amounts, counters and pages of the player record.
constexpr std::tuple kAssetColumns{
    ServerColumn<&UserData::exp>{"exp"},
    ServerColumn<&UserData::canFull>{"canFull"},
    ServerColumn<&UserData::can>{"can"},
    ServerColumn<&UserData::maxCan>{"maxCan"},
    ServerColumn<&UserData::gold>{"gold"},
    ServerColumn<&UserData::cash>{"cash"},
    ServerColumn<&UserData::mileage>{"mileage"},
    ServerColumn<&UserData::challengerToken>{"challengerToken"},
    ServerColumn<&UserData::maxChallengerToken>{"maxChallengerToken"},
    ServerColumn<&UserData::purchaseTokenCount>{"purchaseTokenCount"},
    ServerColumn<&UserData::level>{"level"},
    ServerColumn<&UserData::brandValue_KMD>{"valueKMD"},
    ServerColumn<&UserData::brandValue_IMT>{"valueIMT"},
    ServerColumn<&UserData::brandValue_288>{"value288"},
    ServerColumn<&UserData::brandValue_SVH>{"valueSVH"},
    ServerColumn<&UserData::nowChapterPage>{"nowChapterPage"},
    ServerColumn<&UserData::nowAdventurePage>{"nowAdventurePage"},
    ServerColumn<&UserData::nowchapterDifficalty>{"nowchapterDifficalty"},
    ServerColumn<&UserData::attendanceCount>{"attendanceCount"},
    ServerColumn<&UserData::needPackBuy>{"needPackBuy"},
    ServerColumn<&UserData::hurryPackBuy>{"hurryPackBuy"},
    ServerColumn<&UserData::stoneAdsView>{"stoneAdsView"},
    ServerColumn<&UserData::canAdsview>{"canAdsview"},
};

// An inventory row: the item's id, then everything an update rewrites.
constexpr std::tuple kItemId{ServerColumn<&InvenItem::id>{"id"}};
// The id is kept out of this list because UpdateItem uses it to find the row and must not send it
// as a changed value. Insert and load use both lists. The linkTools array is spread over four
// columns numbered from one: index 0 goes to linkTools1 and index 3 to linkTools4.
constexpr std::tuple kItemColumns{
    ServerColumn<&InvenItem::itemcode>{"itemcode"},
    ServerColumn<&InvenItem::exp>{"exp"},
    ServerColumn<&InvenItem::parts>{"parts"},
    ServerColumn<&InvenItem::level>{"level"},
    ServerColumn<&InvenItem::isCompleteItem>{"isCompleteItem"},
    ServerColumn<&InvenItem::value>{"value"},
    ServerColumn<&InvenItem::isLinkTool>{"isLinkTool"},
    ServerColumn<&InvenItem::linkTools, 0>{"linkTools1"},
    ServerColumn<&InvenItem::linkTools, 1>{"linkTools2"},
    ServerColumn<&InvenItem::linkTools, 2>{"linkTools3"},
    ServerColumn<&InvenItem::linkTools, 3>{"linkTools4"},
    ServerColumn<&InvenItem::isNewCheck>{"isNewCheck"},
};

// A stage record row; a returned row without its key, kind or number is skipped.
constexpr std::tuple kStageDataColumns{
    ServerColumn<&StageData::key>{"stageKey", true},
    ServerColumn<&StageData::eStageDataType>{"stageDataType", true},
    ServerColumn<&StageData::number>{"number", true},
    ServerColumn<&StageData::dialogueKey>{"dialogueKey"},
};

// The assembly row: the equipped ids, then the weapon slots as a map of slot key to weapon id.
constexpr std::tuple kAssembleColumns{
    ServerColumn<&MechaData::generalDataL, &EquipData::id>{"generalIdL"},
    ServerColumn<&MechaData::generalDataR, &EquipData::id>{"generalIdR"},
    ServerColumn<&MechaData::bodyData, &EquipData::id>{"bodyId"},
    ServerColumn<&MechaData::wheelData, &EquipData::id>{"wheelId"},
    ServerMapColumn<&MechaData::weaponKeyList, &ConnectKeyData::slotKey,
                    &ConnectKeyData::weaponData, &EquipData::id>{"weaponsId"},
};

// The user-state row's own flags, after the record's: set to these defaults at insert, and read
// back (missing ones at these defaults) by the setup questions below.
struct UserStateSetup {
  // With these defaults a new row says: no nickname yet, setup not finished, first purchase still
  // to come.
  bool hasNickName = false;
  bool firstSetDataFinish = false;
  bool isFIrstInAppPurchase = true;
};
constexpr std::tuple kUserStateSetupColumns{
    ServerColumn<&UserStateSetup::hasNickName>{"hasNickName"},
    ServerColumn<&UserStateSetup::firstSetDataFinish>{"firstSetDataFinish"},
    ServerColumn<&UserStateSetup::isFIrstInAppPurchase>{"isFIrstInAppPurchase"},
};

// Starts from the defaults and overwrites only what the row holds. The result of ReadServerColumns
// is ignored because none of these columns is marked as required.
UserStateSetup SetupOf(const Json& row) {
  UserStateSetup setup;
  ReadServerColumns(row, setup, kUserStateSetupColumns);
  return setup;
}

// One-column rows of a bare text.
constexpr std::tuple kCollectionColumns{ServerColumn<>{"collectionCode", true}};
// Unlike collectionCode, postId is not marked as required. In both lists the ServerColumn names no
// member, since the object being read or written is the string itself.
constexpr std::tuple kPostColumns{ServerColumn<>{"postId"}};

}  // namespace

// --- user state -------------------------------------------------------------------------------

void BackEndManager::InsertUserState_Init() {
  // The row is built from two sources: the flags as they stand in the player record, and a default
  // UserStateSetup. A new row therefore starts with firstSetDataFinish false, whatever the record
  // holds, and stays that way until UpdatetUserState sends true.
  kx::svc::GameServer* server = Server();
  StateManager* state = State();
  if (IsDev() || server == nullptr || state == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, state->user.firstExample, kUserStateColumns);
  AddServerColumns(p, UserStateSetup{}, kUserStateSetupColumns);
  server->Tables().Insert("UserState_table", p);
}

// The shared read behind LoadUserState and the setup questions. It asks for a single row and, when
// one arrives, also refreshes setupUnfinished_. With no row or a failed read that flag keeps its
// last value, so callers must check the outcome before they touch rows.front().
BackEndManager::ReadResult BackEndManager::ReadUserStateRow() {
  ReadResult result = ReadSchema("UserState_table", Owner(), 1);
  if (result.outcome == ReadOutcome::Rows) {
    // A row whose setup never finished is set up again at the next load.
    setupUnfinished_ = !SetupOf(result.rows.front()).firstSetDataFinish;
  }
  return result;
}

// Copies only the record's flags. The three setup flags have no place in the record; of those,
// firstSetDataFinish lives on in setupUnfinished_, set by the read itself. Without a row the
// record's flags stay as they were.
void BackEndManager::LoadUserState() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return;
  ReadServerColumns(read.rows.front(), state->user.firstExample, kUserStateColumns);
}

// Sends one column and leaves the others alone. The key is the server's column name, such as
// "chapter1Clear", not the member name chapter1_Clear. The player record in memory is not changed
// here, so the caller has to set it as well.
void BackEndManager::UpdatetUserState(const std::string& key, bool value) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add(key, value);
  server->Tables().Update("UserState_table", Owner(), p);
  // Keeps the cached flag in step with the column just sent, without another read. Sending false,
  // or another column, leaves the flag alone.
  if (key == "firstSetDataFinish" && value) setupUnfinished_ = false;
}

// The whole list goes into one column as a single value. This overload never touches
// setupUnfinished_, as firstSetDataFinish is a plain flag.
void BackEndManager::UpdatetUserState(const std::string& key, const std::vector<bool>& values) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add(key, values);
  server->Tables().Update("UserState_table", Owner(), p);
}

// A missing row and a failed read both answer false, so false does not prove that the player has
// no nickname.
bool BackEndManager::hasNickName() {
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return false;
  return SetupOf(read.rows.front()).hasNickName;
}

// As in hasNickName, false may also mean that no row could be read. When a row does arrive, the
// read leaves setupUnfinished_ at the opposite of this answer.
bool BackEndManager::isDataSetFinish() {
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return false;
  return SetupOf(read.rows.front()).firstSetDataFinish;
}

bool BackEndManager::isFirstLogin() {
  const ReadResult read = ReadUserStateRow();
  // Only a row that truly is not there makes a first login, which wipes the player's rows; a
  // failed read was reported and counts as "not first".
  bmFirstLongIn = read.outcome == ReadOutcome::NoRow;
  // The answer is kept in bmFirstLongIn because BackEndStateSync::IsFirstLogin reads that field
  // later without asking the server. This method must therefore have run before that answer means
  // anything.
  return bmFirstLongIn;
}

// Without a row the answer is true, the same as the default written at insert.
bool BackEndManager::isFirstInAppPurchase() {
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return true;
  const Json& row = read.rows.front();
  // Two spellings of the column are accepted. The one with a small "i" wins whenever the row has
  // it, and counts as true if its value cannot be read as a flag; otherwise the spelling written
  // at insert decides. A row with isFirstInAppPurchase false and isFIrstInAppPurchase true gives
  // false.
  if (ServerValue::Column(row, "isFirstInAppPurchase") != nullptr)
    return ServerValue::Flag(row, "isFirstInAppPurchase").value_or(true);
  return SetupOf(row).isFIrstInAppPurchase;
}

// --- assets -----------------------------------------------------------------------------------

void BackEndManager::InsertUserAsset(const UserData& user) {
  // The amounts come from the record passed in, not from the state manager, so this works without
  // one. The owner is written only at insert; later reads and updates find the row through
  // Owner().
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, user, kAssetColumns);
  server->Tables().Insert("User_asset", p);
}

// Fills only the members named in kAssetColumns. Inventories, collections, first-time flags and
// the assembly belong to the same record but come from their own tables and loaders.
void BackEndManager::LoadUserAsset() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadSchema("User_asset", Owner(), 1);
  if (read.outcome != ReadOutcome::Rows) return;
  ReadServerColumns(read.rows.front(), state->user, kAssetColumns);
}

// Sends every asset column, changed or not. The record must already hold the stored values,
// because a field still at its default would replace the amount on the server.
void BackEndManager::UpdateUserAsset(const UserData& user) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  AddServerColumns(p, user, kAssetColumns);
  server->Tables().Update("User_asset", Owner(), p);
}

// --- inventories ------------------------------------------------------------------------------

void BackEndManager::InsertItem(const std::string& tableName, const InvenItem& item) {
  // All inventories share this row layout, so the table name alone decides where the item goes.
  // Id, owner and the remaining columns are added in that order.
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  AddServerColumns(p, item, kItemId);
  p.Add("userIndate", user_indate);
  AddServerColumns(p, item, kItemColumns);
  server->Tables().Insert(tableName, p);
}

// Loads one inventory table and hands each row to the list chosen by type. The tables share the
// same columns, so nothing here would notice a type that does not fit the table; the caller has to
// pair them correctly.
void BackEndManager::LoadItem(const std::string& tableName, int type) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  // No limit is given, so all the player's rows are asked for. The outcome needs no check: without
  // rows the loop has nothing to do.
  const ReadResult read = ReadSchema(tableName, Owner());
  for (const Json& row : read.rows) {
    // A fresh item for each row, so a column missing from one row falls back to the default and
    // not to the previous row's value.
    InvenItem item;
    // The id and the other columns are joined into one list, the counterpart of the two calls in
    // InsertItem. No column is marked as required, so a row with gaps is still added.
    ReadServerColumns(row, item, std::tuple_cat(kItemId, kItemColumns));
    switch (type) {
      case 0:
        state->AddWeaponItem(item);
        break;
      case 1:
        state->AddBodyItem(item);
        break;
      case 2:
        state->AddWheelItem(item);
        break;
      case 3:
        state->AddWeaponPartItem(item);
        break;
      case 4:
        state->AddToolItem(item);
        break;
      case 5:
        state->AddItem(item);
        break;
      case 6:
        state->AddGeneralItem(item);
        break;
      // A type outside 0 to 6 drops the row without a message.
      default:
        break;
    }
  }
}

void BackEndManager::UpdateItem(const std::string& tableName, const InvenItem& item) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  // The id is added to the owner condition, so both must match. This keeps the update to one item
  // of this player.
  kx::svc::Where where = Owner();
  where.Equal("id", Dec(item.id));
  // The where clause already names the id, so only kItemColumns is sent.
  Param p;
  AddServerColumns(p, item, kItemColumns);
  server->Tables().Update(tableName, where, p);
}

void BackEndManager::DeleteItem(const std::string& tableName, const InvenItem& item) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  // Same match as in UpdateItem: the player's rows, narrowed to this item's id.
  kx::svc::Where where = Owner();
  where.Equal("id", Dec(item.id));
  const Reply reply = server->Tables().Delete(tableName, where);
  // A failed delete is logged and not tried again here; the row then stays on the server and would
  // come back with the next LoadItem.
  if (!reply.IsSuccess()) reply.Log("DeleteItem", kx::Debug::Level::Error);
}

// Runs the given sends inside one server batch. In dev mode or without a server the callback still
// runs, and the row methods of this class called in it return early by themselves.
void BackEndManager::SendRowsTogether(const std::function<void()>& sends) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) {
    sends();
    return;
  }
  // Records whether the batch got as far as calling the sends. A reply that failed after that must
  // not lead to a second run, or every row would be sent twice; only a batch that never called
  // them is made up for below.
  bool ran = false;
  const Reply reply = server->Tables().Batch([&] {
    ran = true;
    sends();
  });
  if (!reply.IsSuccess()) kx::Debug::LogWarning("SendRowsTogether: " + reply.ToString());
  if (!ran) sends();  // each row then goes (or fails) on its own, as without a batch
}

// --- stage records ----------------------------------------------------------------------------

void BackEndManager::InsertStageDataInfo(const std::string& tableName, const StageData& data) {
  // The column list includes stageKey, stageDataType and number, the three that LoadStageDataInfo
  // requires when it reads the row back.
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, data, kStageDataColumns);
  server->Tables().Insert(tableName, p);
}

void BackEndManager::LoadStageDataInfo() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadSchema("StageData_table", Owner());
  for (const Json& row : read.rows) {
    // Declared inside the loop so that a missing dialogueKey stays at its default and is not
    // carried over from the row before.
    StageData d;
    // False means that a required column is missing. A row with stageKey and number but no
    // stageDataType is passed over, while one lacking only dialogueKey is kept.
    if (!ReadServerColumns(row, d, kStageDataColumns)) continue;
    state->AddStageDataInLoad(d.key, d.eStageDataType, d.number, d.dialogueKey);
  }
}

void BackEndManager::UpdateStageDataInfo(const StageData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  AddServerColumns(p, data, kStageDataColumns);
  server->Tables().Update("StageData_table", Owner(), p);
}

// --- assembly -----------------------------------------------------------------------------------

void BackEndManager::InsertAssembleData(const MechaData& data) {
  // Only ids are stored for the equipped parts; their other data is found again from the
  // inventories after a load.
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, data, kAssembleColumns);
  const Reply reply = server->Tables().InsertPrivate("Assemble_table", p);
  // The server's reply carries the new row's inDate. It is kept in assembleIndate because
  // UpdataeAssembleData addresses the row by it. If the insert fails or the reply has no such
  // text, the previous value stays.
  const Json* id = ServerValue::Column(reply.Body(), "inDate");
  if (reply.IsSuccess() && id != nullptr && id->is_string())
    assembleIndate = id->get<std::string>();
}

// Restores the equipped parts from the private row. The general items must be loaded before this
// runs, because the row holds only their ids and the key and level are taken from
// invenGeneralItems.
void BackEndManager::LoadAssembleData() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadPrivate("Assemble_table");
  if (read.outcome != ReadOutcome::Rows) return;
  const Json& row = read.rows.front();
  // A reference, so the columns and the lookups below change the player record directly.
  MechaData& a = state->user.assembleData;
  // Remembers the row's id for later updates, as the insert does for a new row.
  if (const auto id = ServerValue::Text(row, "inDate")) assembleIndate = *id;
  ReadServerColumns(row, a, kAssembleColumns);
  // Looks up both general slots in one pass. The two tests are separate, not an either-or, so one
  // item can fill both sides if both ids name it. An id that matches no item leaves that side's
  // key and level as they were.
  for (const InvenItem& general : state->user.invenGeneralItems) {
    if (general.id == a.generalDataL.id) {
      a.generalDataL.key = general.itemcode;
      a.generalDataL.level = general.level;
    }
    if (general.id == a.generalDataR.id) {
      a.generalDataR.key = general.itemcode;
      a.generalDataR.level = general.level;
    }
  }
  // Comes last, once the ids and the general items' keys and levels are in the record.
  state->MakeAssembleFromDB();
}

void BackEndManager::UpdataeAssembleData(const MechaData& data) {
  kx::svc::GameServer* server = Server();
  // An empty assembleIndate means that neither an insert nor a load has supplied the row's id, so
  // there is no row to address and the update is dropped.
  if (IsDev() || server == nullptr || assembleIndate.empty()) return;
  Param p;
  AddServerColumns(p, data, kAssembleColumns);
  server->Tables().UpdatePrivate("Assemble_table", assembleIndate, p);
}

// --- collections and the post table ---------------------------------------------------------

bool BackEndManager::InsertCollections(const std::string& code) {
  // In dev mode nothing is sent, yet the code counts as stored, so it never enters the pending
  // list.
  if (IsDev()) return true;
  kx::svc::GameServer* server = Server();
  // Stays false without a server too, so a code registered while there is none becomes pending
  // like one whose insert failed.
  bool stored = false;
  if (server != nullptr) {
    Param p;
    p.Add("userIndate", user_indate);
    AddServerColumns(p, code, kCollectionColumns);
    const Reply reply = server->Tables().InsertPrivate("Collection_table", p);
    stored = reply.IsSuccess();
    if (!stored) kx::Debug::LogWarning("InsertCollections " + code + ": " + reply.ToString());
  }
  // Keeps each code in the pending list at most once. If a code fails twice, the first failure
  // adds it and the second finds it there; a later success removes it and returns true.
  auto pending = std::find(pendingCollections.begin(), pendingCollections.end(), code);
  if (stored && pending != pendingCollections.end()) pendingCollections.erase(pending);
  if (!stored && pending == pendingCollections.end()) pendingCollections.push_back(code);
  return stored;
}

void BackEndManager::RetryPendingCollections() {
  // A copy: each confirmed code leaves the set while the loop runs.
  const std::vector<std::string> codes = pendingCollections;
  // A code that fails again simply stays pending, since InsertCollections finds it already listed.
  for (const std::string& code : codes) InsertCollections(code);
}

// Rebuilds the list from the server. Both lists must be emptied before paging starts, because the
// paging only adds codes.
void BackEndManager::LoadCollections() {
  StateManager* state = State();
  if (state == nullptr) return;
  state->user.collectionDatas.clear();
  // The server's rows are the list now: a code that never reached it is no longer listed, so
  // the next registration finds it in the inventory and sends it as a new code.
  pendingCollections.clear();
  LoadCollectionsPaging("None");
}

// Adds the codes from the page at the given key up to the last page. It does not clear the list
// first; LoadCollections does that.
void BackEndManager::LoadCollectionsPaging(const std::string& key) {
  kx::svc::GameServer* server = Server();
  StateManager* state = State();
  if (server == nullptr || state == nullptr) return;
  // The word "None" means that there is no key yet, so reading starts at the first page.
  std::string firstKey = key == "None" ? std::string() : key;
  // Page after page (a loop, not a call per page, so a long list cannot run the stack down).
  while (true) {
    // The read can be repeated for the same page, because firstKey moves on only after a
    // successful reply.
    const Reply reply = WithRetries("Collection_table read", [&] {
      return server->Tables().GetPrivate("Collection_table", kPageLimit, firstKey);
    });
    // Giving up on a page ends the load, but the codes from earlier pages stay in the list.
    if (!reply.IsSuccess()) return;
    const Json* rows = ServerValue::Column(reply.Body(), "rows");
    // A reply without a rows array adds nothing, but its next key is still followed.
    if (rows != nullptr && rows->is_array()) {
      std::vector<std::string>& list = state->user.collectionDatas;
      for (const Json& row : *rows) {
        std::string code;
        // A row is skipped if it has no readable code or if its code is already listed, so two
        // rows with the same code give one entry.
        if (ReadServerColumns(row, code, kCollectionColumns) &&
            std::find(list.begin(), list.end(), code) == list.end())
          list.push_back(code);
      }
    }
    // The reply names the key of the next page; when there is none, this was the last page.
    const auto next = reply.FirstKey();
    if (!next) return;
    firstKey = *next;
  }
}

void BackEndManager::InsertUserPostState(const std::string& id) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddServerColumns(p, id, kPostColumns);
  server->Tables().InsertPrivate("UserPostTemp_table", p);
}

void BackEndManager::LoadUserPostState() {
  if (IsDev()) return;
  ReadPrivate("UserPostTemp_table");
}

// --- clearing ---------------------------------------------------------------------------------

void BackEndManager::DeleteRowsById(const std::string& table, const std::vector<Json>& rows) {
  // Deletes one row per request, using the inDate each row was read with. A row without one cannot
  // be addressed and is passed over, and the rest still go.
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return;
  for (const Json& row : rows) {
    const auto id = ServerValue::Text(row, "inDate");
    if (!id) continue;
    // The condition holds only the row's inDate and not the owner, so the rows passed in must
    // already be the player's own. InitSchemaTable sees to that by reading with Owner().
    kx::svc::Where where;
    where.Equal("inDate", *id);
    server->Tables().Delete(table, where);
  }
}

void BackEndManager::InitSchemaTable(const std::string& tableName) {
  // Every row of the player, page by page; nothing is deleted when the read fails.
  const ReadResult read = ReadSchema(tableName, Owner());
  DeleteRowsById(tableName, read.rows);
}

// The counterpart of InitSchemaTable for private tables such as Collection_table: the rows are
// read with ReadPrivate and deleted directly by inDate, with no where clause. Rows without an
// inDate are left.
void BackEndManager::InitTable(const std::string& tableName) {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return;
  const ReadResult read = ReadPrivate(tableName);
  for (const Json& row : read.rows)
    if (const auto id = ServerValue::Text(row, "inDate"))
      server->Tables().DeletePrivate(tableName, *id);
}
