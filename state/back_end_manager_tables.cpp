// BackEndManager: the user-state, asset, inventory, stage-record, assembly, collection and
// private tables, and the clearing of a player's rows.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "state/back_end_manager.h"
#include "state/server_value.h"
#include "state/state_manager.h"

namespace {

using kx::svc::Param;
using kx::svc::Reply;
using Json = BackEndManager::Json;

template <std::size_t N>
std::vector<bool> ToList(const std::array<bool, N>& flags) {
  return std::vector<bool>(flags.begin(), flags.end());
}

/// Fills `flags` element by element from a list column, for as many elements as both have.
template <std::size_t N>
void FillFlags(const Json& row, const std::string& column, std::array<bool, N>& flags) {
  const auto list = ServerValue::List(ServerValue::Column(row, column));
  if (!list) return;
  for (std::size_t i = 0; i < N && i < list->size(); ++i)
    if (const auto flag = ServerValue::Flag((*list)[i])) flags[i] = *flag;
}

void ReadFlag(const Json& row, const char* column, bool& field) {
  if (const auto v = ServerValue::Flag(row, column)) field = *v;
}

void ReadInt(const Json& row, const char* column, std::int32_t& field) {
  if (const auto v = ServerValue::Int32(row, column)) field = *v;
}

void ReadInt64(const Json& row, const char* column, std::int64_t& field) {
  if (const auto v = ServerValue::Int64(row, column)) field = *v;
}

std::string Dec(std::int64_t value) {
  return std::to_string(value);
}

struct FlagColumn {
  const char* column;
  bool FirstExample::*field;
};

// The single flags of the user-state row in the order they are read back.
constexpr std::array<FlagColumn, 7> kFirstFlags = {{
    {"wpFirstLevelUp", &FirstExample::wp_FirstLevelUp},
    {"bdFirstLevelUp", &FirstExample::bd_FirstLevelUp},
    {"bdFirstPiece", &FirstExample::bd_FirstPiece},
    {"whFirstLevelUp", &FirstExample::wh_FirstLevelUp},
    {"whFirstPiece", &FirstExample::wh_FirstPiece},
    {"grFirstLevelUp", &FirstExample::gr_FirstLevelUp},
    {"grFirstPiece", &FirstExample::gr_FirstPiece},
}};

constexpr std::array<FlagColumn, 18> kLaterFlags = {{
    {"reviewCheck", &FirstExample::reviewCheck},
    {"prologTuto", &FirstExample::prolog_Tuto},
    {"lobbyTuto0", &FirstExample::lobby_Tuto0},
    {"lobbyTuto1", &FirstExample::lobby_Tuto1},
    {"lobbyTuto2", &FirstExample::lobby_Tuto2},
    {"lobbyTuto3", &FirstExample::lobby_Tuto3},
    {"lobbyTuto4", &FirstExample::lobby_Tuto4},
    {"lobbyTuto5", &FirstExample::lobby_Tuto5},
    {"lobbyTuto6", &FirstExample::lobby_Tuto6},
    {"lobbyTuto7", &FirstExample::lobby_Tuto7},
    {"lobbyTuto8", &FirstExample::lobby_Tuto8},
    {"weaponDestroy", &FirstExample::weaponDestroy},
    {"wheelDestroy", &FirstExample::wheelDestroy},
    {"firstToolGacha", &FirstExample::firstToolGacha},
    {"firstAdventureBoosKill", &FirstExample::firstAdventureBoosKill},
    {"firstMarkPieceDrop", &FirstExample::firstMarkPieceDrop},
    {"privacyPolicyCheck", &FirstExample::privacyPolicyCheck},
    {"termsOfServiceCheck", &FirstExample::termsOfServiceCheck},
}};

std::array<std::array<bool, 10>*, 10> ChapterClears(FirstExample& f) {
  return {&f.chapter1_Clear, &f.chapter2_Clear, &f.chapter3_Clear, &f.chapter4_Clear,
          &f.chapter5_Clear, &f.chapter6_Clear, &f.chapter7_Clear, &f.chapter8_Clear,
          &f.chapter9_Clear, &f.chapter10_Clear};
}

std::array<std::array<bool, 3>*, 10> ChapterRewards(FirstExample& f) {
  return {&f.chapter1_Reward, &f.chapter2_Reward, &f.chapter3_Reward, &f.chapter4_Reward,
          &f.chapter5_Reward, &f.chapter6_Reward, &f.chapter7_Reward, &f.chapter8_Reward,
          &f.chapter9_Reward, &f.chapter10_Reward};
}

void AddAssetValues(Param& p, const UserData& u) {
  p.Add("exp", u.exp)
      .Add("canFull", u.canFull)
      .Add("can", u.can)
      .Add("maxCan", u.maxCan)
      .Add("gold", Dec(u.gold))
      .Add("cash", Dec(u.cash))
      .Add("mileage", Dec(u.mileage))
      .Add("challengerToken", u.challengerToken)
      .Add("maxChallengerToken", u.maxChallengerToken)
      .Add("purchaseTokenCount", u.purchaseTokenCount)
      .Add("level", u.level)
      .Add("valueKMD", Dec(u.brandValue_KMD))
      .Add("valueIMT", Dec(u.brandValue_IMT))
      .Add("value288", Dec(u.brandValue_288))
      .Add("valueSVH", Dec(u.brandValue_SVH))
      .Add("nowChapterPage", u.nowChapterPage)
      .Add("nowAdventurePage", u.nowAdventurePage)
      .Add("nowchapterDifficalty", u.nowchapterDifficalty)
      .Add("attendanceCount", u.attendanceCount)
      .Add("needPackBuy", u.needPackBuy)
      .Add("hurryPackBuy", u.hurryPackBuy)
      .Add("stoneAdsView", u.stoneAdsView)
      .Add("canAdsview", u.canAdsview);
}

/// The item columns after "id": everything an update rewrites, in insert order, with the owner
/// key second to last when `withOwner`.
void AddItemValues(Param& p, const InvenItem& item, const std::string* owner) {
  p.Add("itemcode", item.itemcode)
      .Add("exp", item.exp)
      .Add("parts", item.parts)
      .Add("level", item.level)
      .Add("isCompleteItem", item.isCompleteItem)
      .Add("value", item.value)
      .Add("isLinkTool", item.isLinkTool)
      .Add("linkTools1", Dec(item.linkTools[0]))
      .Add("linkTools2", Dec(item.linkTools[1]))
      .Add("linkTools3", Dec(item.linkTools[2]))
      .Add("linkTools4", Dec(item.linkTools[3]));
  if (owner != nullptr) p.Add("userIndate", *owner);
  p.Add("isNewCheck", item.isNewCheck);
}

std::vector<std::pair<std::string, std::string>> WeaponIds(const MechaData& data) {
  std::vector<std::pair<std::string, std::string>> map;
  for (const ConnectKeyData& slot : data.weaponKeyList)
    map.emplace_back(slot.slotKey, Dec(slot.weaponData.id));
  return map;
}

void AddAssembleValues(Param& p, const MechaData& data) {
  p.Add("generalIdL", Dec(data.generalDataL.id))
      .Add("generalIdR", Dec(data.generalDataR.id))
      .Add("bodyId", Dec(data.bodyData.id))
      .Add("wheelId", Dec(data.wheelData.id))
      .Add("weaponsId", WeaponIds(data));
}

}  // namespace

// --- user state -------------------------------------------------------------------------------

void BackEndManager::InsertUserState_Init() {
  kx::svc::GameServer* server = Server();
  StateManager* state = State();
  if (IsDev() || server == nullptr || state == nullptr) return;
  FirstExample& f = state->user.firstExample;
  Param p;
  p.Add("userIndate", user_indate);
  for (const FlagColumn& c : kFirstFlags) p.Add(c.column, f.*c.field);
  const auto clears = ChapterClears(f);
  for (std::size_t i = 0; i < clears.size(); ++i)
    p.Add("chapter" + std::to_string(i + 1) + "Clear", ToList(*clears[i]));
  const auto rewards = ChapterRewards(f);
  for (std::size_t i = 0; i < rewards.size(); ++i)
    p.Add("chapter" + std::to_string(i + 1) + "Reward", ToList(*rewards[i]));
  p.Add("stageNormalReward", ToList(f.stage_Normal_Reward))
      .Add("stageHardReward", ToList(f.stage_Hard_Reward))
      .Add("stageCrazyReward", ToList(f.stage_Crazy_Reward))
      .Add("stage1Clear", ToList(f.stage1_Clear))
      .Add("stage2Clear", ToList(f.stage2_Clear))
      .Add("stage3Clear", ToList(f.stage3_Clear));
  // The flags from "reviewCheck" to "firstMarkPieceDrop", then the attendance lists.
  for (std::size_t i = 0; i + 2 < kLaterFlags.size(); ++i)
    p.Add(kLaterFlags[i].column, f.*kLaterFlags[i].field);
  p.Add("attendanceCheck", ToList(f.attendanceCheck))
      .Add("attendanceCheck2", ToList(f.attendanceCheck2))
      .Add("privacyPolicyCheck", f.privacyPolicyCheck)
      .Add("termsOfServiceCheck", f.termsOfServiceCheck)
      .Add("hasNickName", false)
      .Add("firstSetDataFinish", false)
      .Add("isFIrstInAppPurchase", true);
  server->Tables().Insert("UserState_table", p);
}

BackEndManager::ReadResult BackEndManager::ReadUserStateRow() {
  ReadResult result = ReadSchema("UserState_table", Owner(), 1);
  if (result.outcome == ReadOutcome::Rows) {
    // A row whose setup never finished is set up again at the next load.
    const auto finished = ServerValue::Flag(result.rows.front(), "firstSetDataFinish");
    setupUnfinished_ = !finished.value_or(false);
  }
  return result;
}

void BackEndManager::LoadUserState() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return;
  const Json& row = read.rows.front();
  FirstExample& f = state->user.firstExample;
  for (const FlagColumn& c : kFirstFlags) ReadFlag(row, c.column, f.*c.field);
  const auto clears = ChapterClears(f);
  for (std::size_t i = 0; i < clears.size(); ++i)
    FillFlags(row, "chapter" + std::to_string(i + 1) + "Clear", *clears[i]);
  const auto rewards = ChapterRewards(f);
  for (std::size_t i = 0; i < rewards.size(); ++i)
    FillFlags(row, "chapter" + std::to_string(i + 1) + "Reward", *rewards[i]);
  FillFlags(row, "stageNormalReward", f.stage_Normal_Reward);
  FillFlags(row, "stageHardReward", f.stage_Hard_Reward);
  FillFlags(row, "stageCrazyReward", f.stage_Crazy_Reward);
  FillFlags(row, "stage1Clear", f.stage1_Clear);
  FillFlags(row, "stage2Clear", f.stage2_Clear);
  FillFlags(row, "stage3Clear", f.stage3_Clear);
  FillFlags(row, "attendanceCheck", f.attendanceCheck);
  FillFlags(row, "attendanceCheck2", f.attendanceCheck2);
  for (const FlagColumn& c : kLaterFlags) ReadFlag(row, c.column, f.*c.field);
}

void BackEndManager::UpdatetUserState(const std::string& key, bool value) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add(key, value);
  server->Tables().Update("UserState_table", Owner(), p);
  if (key == "firstSetDataFinish" && value) setupUnfinished_ = false;
}

void BackEndManager::UpdatetUserState(const std::string& key, const std::vector<bool>& values) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add(key, values);
  server->Tables().Update("UserState_table", Owner(), p);
}

bool BackEndManager::hasNickName() {
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return false;
  return ServerValue::Flag(read.rows.front(), "hasNickName").value_or(false);
}

bool BackEndManager::isDataSetFinish() {
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return false;
  return ServerValue::Flag(read.rows.front(), "firstSetDataFinish").value_or(false);
}

bool BackEndManager::isFirstLogin() {
  const ReadResult read = ReadUserStateRow();
  // Only a row that truly is not there makes a first login, which wipes the player's rows; a
  // failed read was reported and counts as "not first".
  bmFirstLongIn = read.outcome == ReadOutcome::NoRow;
  return bmFirstLongIn;
}

bool BackEndManager::isFirstInAppPurchase() {
  const ReadResult read = ReadUserStateRow();
  if (read.outcome != ReadOutcome::Rows) return true;
  const Json& row = read.rows.front();
  if (ServerValue::Column(row, "isFirstInAppPurchase") != nullptr)
    return ServerValue::Flag(row, "isFirstInAppPurchase").value_or(true);
  return ServerValue::Flag(row, "isFIrstInAppPurchase").value_or(true);
}

// --- assets -----------------------------------------------------------------------------------

void BackEndManager::InsertUserAsset(const UserData& user) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddAssetValues(p, user);
  server->Tables().Insert("User_asset", p);
}

void BackEndManager::LoadUserAsset() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadSchema("User_asset", Owner(), 1);
  if (read.outcome != ReadOutcome::Rows) return;
  const Json& row = read.rows.front();
  UserData& u = state->user;
  ReadInt(row, "exp", u.exp);
  ReadInt(row, "can", u.can);
  ReadInt(row, "maxCan", u.maxCan);
  ReadInt(row, "challengerToken", u.challengerToken);
  ReadInt(row, "maxChallengerToken", u.maxChallengerToken);
  ReadInt(row, "purchaseTokenCount", u.purchaseTokenCount);
  ReadInt(row, "level", u.level);
  ReadInt(row, "nowChapterPage", u.nowChapterPage);
  ReadInt(row, "nowAdventurePage", u.nowAdventurePage);
  ReadInt(row, "nowchapterDifficalty", u.nowchapterDifficalty);
  ReadInt(row, "attendanceCount", u.attendanceCount);
  ReadFlag(row, "canFull", u.canFull);
  ReadFlag(row, "needPackBuy", u.needPackBuy);
  ReadFlag(row, "hurryPackBuy", u.hurryPackBuy);
  ReadFlag(row, "stoneAdsView", u.stoneAdsView);
  ReadFlag(row, "canAdsview", u.canAdsview);
  ReadInt64(row, "gold", u.gold);
  ReadInt64(row, "cash", u.cash);
  ReadInt64(row, "mileage", u.mileage);
  ReadInt64(row, "valueKMD", u.brandValue_KMD);
  ReadInt64(row, "valueIMT", u.brandValue_IMT);
  ReadInt64(row, "value288", u.brandValue_288);
  ReadInt64(row, "valueSVH", u.brandValue_SVH);
}

void BackEndManager::UpdateUserAsset(const UserData& user) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  AddAssetValues(p, user);
  server->Tables().Update("User_asset", Owner(), p);
}

// --- inventories ------------------------------------------------------------------------------

void BackEndManager::InsertItem(const std::string& tableName, const InvenItem& item) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("id", Dec(item.id));
  AddItemValues(p, item, &user_indate);
  server->Tables().Insert(tableName, p);
}

void BackEndManager::LoadItem(const std::string& tableName, int type) {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadSchema(tableName, Owner());
  for (const Json& row : read.rows) {
    InvenItem item;
    ReadInt64(row, "id", item.id);
    if (const auto code = ServerValue::Text(row, "itemcode")) item.itemcode = *code;
    ReadInt(row, "exp", item.exp);
    ReadInt(row, "parts", item.parts);
    ReadInt(row, "level", item.level);
    ReadFlag(row, "isCompleteItem", item.isCompleteItem);
    ReadInt(row, "value", item.value);
    ReadFlag(row, "isLinkTool", item.isLinkTool);
    ReadInt64(row, "linkTools1", item.linkTools[0]);
    ReadInt64(row, "linkTools2", item.linkTools[1]);
    ReadInt64(row, "linkTools3", item.linkTools[2]);
    ReadInt64(row, "linkTools4", item.linkTools[3]);
    ReadFlag(row, "isNewCheck", item.isNewCheck);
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
      default:
        break;
    }
  }
}

void BackEndManager::UpdateItem(const std::string& tableName, const InvenItem& item) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("id", Dec(item.id));
  Param p;
  AddItemValues(p, item, nullptr);
  server->Tables().Update(tableName, where, p);
}

void BackEndManager::DeleteItem(const std::string& tableName, const InvenItem& item) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  kx::svc::Where where = Owner();
  where.Equal("id", Dec(item.id));
  const Reply reply = server->Tables().Delete(tableName, where);
  if (!reply.IsSuccess()) reply.Log("DeleteItem", kx::Debug::Level::Error);
}

void BackEndManager::SendRowsTogether(const std::function<void()>& sends) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) {
    sends();
    return;
  }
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
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate)
      .Add("stageKey", data.key)
      .Add("stageDataType", static_cast<std::int32_t>(data.eStageDataType))
      .Add("number", data.number)
      .Add("dialogueKey", data.dialogueKey);
  server->Tables().Insert(tableName, p);
}

void BackEndManager::LoadStageDataInfo() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadSchema("StageData_table", Owner());
  for (const Json& row : read.rows) {
    const auto key = ServerValue::Text(row, "stageKey");
    const auto type = ServerValue::Int32(row, "stageDataType");
    const auto number = ServerValue::Int32(row, "number");
    const auto dialogue = ServerValue::Text(row, "dialogueKey");
    if (!key || !type || !number) continue;
    state->AddStageDataInLoad(*key, static_cast<EStageDataType>(*type), *number,
                              dialogue.value_or(""));
  }
}

void BackEndManager::UpdateStageDataInfo(const StageData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("stageKey", data.key)
      .Add("stageDataType", static_cast<std::int32_t>(data.eStageDataType))
      .Add("number", data.number)
      .Add("dialogueKey", data.dialogueKey);
  server->Tables().Update("StageData_table", Owner(), p);
}

// --- assembly -----------------------------------------------------------------------------------

void BackEndManager::InsertAssembleData(const MechaData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate);
  AddAssembleValues(p, data);
  const Reply reply = server->Tables().InsertPrivate("Assemble_table", p);
  const Json* id = ServerValue::Column(reply.Body(), "inDate");
  if (reply.IsSuccess() && id != nullptr && id->is_string())
    assembleIndate = id->get<std::string>();
}

void BackEndManager::LoadAssembleData() {
  StateManager* state = State();
  if (IsDev() || state == nullptr) return;
  const ReadResult read = ReadPrivate("Assemble_table");
  if (read.outcome != ReadOutcome::Rows) return;
  const Json& row = read.rows.front();
  MechaData& a = state->user.assembleData;
  if (const auto id = ServerValue::Text(row, "inDate")) assembleIndate = *id;
  ReadInt64(row, "generalIdL", a.generalDataL.id);
  ReadInt64(row, "generalIdR", a.generalDataR.id);
  ReadInt64(row, "bodyId", a.bodyData.id);
  ReadInt64(row, "wheelId", a.wheelData.id);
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
  if (const auto weapons = ServerValue::TextMap(ServerValue::Column(row, "weaponsId"))) {
    for (const auto& [slot, id] : *weapons) {
      ConnectKeyData entry;
      entry.slotKey = slot;
      entry.weaponData.id = ServerValue::ParseInt64(id).value_or(0);
      a.weaponKeyList.push_back(entry);
    }
  }
  state->MakeAssembleFromDB();
}

void BackEndManager::UpdataeAssembleData(const MechaData& data) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr || assembleIndate.empty()) return;
  Param p;
  AddAssembleValues(p, data);
  server->Tables().UpdatePrivate("Assemble_table", assembleIndate, p);
}

// --- collections and the post table ---------------------------------------------------------

void BackEndManager::InsertCollections(const std::string& code) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate).Add("collectionCode", code);
  server->Tables().InsertPrivate("Collection_table", p);
}

void BackEndManager::LoadCollections() {
  StateManager* state = State();
  if (state == nullptr) return;
  state->user.collectionDatas.clear();
  LoadCollectionsPaging("None");
}

void BackEndManager::LoadCollectionsPaging(const std::string& key) {
  kx::svc::GameServer* server = Server();
  StateManager* state = State();
  if (server == nullptr || state == nullptr) return;
  std::string firstKey = key == "None" ? std::string() : key;
  // Page after page (a loop, not a call per page, so a long list cannot run the stack down).
  while (true) {
    const Reply reply = WithRetries("Collection_table read", [&] {
      return server->Tables().GetPrivate("Collection_table", kPageLimit, firstKey);
    });
    if (!reply.IsSuccess()) return;
    const Json* rows = ServerValue::Column(reply.Body(), "rows");
    if (rows != nullptr && rows->is_array()) {
      std::vector<std::string>& list = state->user.collectionDatas;
      for (const Json& row : *rows) {
        const auto code = ServerValue::Text(row, "collectionCode");
        if (code && std::find(list.begin(), list.end(), *code) == list.end()) list.push_back(*code);
      }
    }
    const auto next = reply.FirstKey();
    if (!next) return;
    firstKey = *next;
  }
}

void BackEndManager::InsertUserPostState(const std::string& id) {
  kx::svc::GameServer* server = Server();
  if (IsDev() || server == nullptr) return;
  Param p;
  p.Add("userIndate", user_indate).Add("postId", id);
  server->Tables().InsertPrivate("UserPostTemp_table", p);
}

void BackEndManager::LoadUserPostState() {
  if (IsDev()) return;
  ReadPrivate("UserPostTemp_table");
}

// --- clearing ---------------------------------------------------------------------------------

void BackEndManager::DeleteRowsById(const std::string& table, const std::vector<Json>& rows) {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return;
  for (const Json& row : rows) {
    const auto id = ServerValue::Text(row, "inDate");
    if (!id) continue;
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

void BackEndManager::InitTable(const std::string& tableName) {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return;
  const ReadResult read = ReadPrivate(tableName);
  for (const Json& row : read.rows)
    if (const auto id = ServerValue::Text(row, "inDate"))
      server->Tables().DeletePrivate(tableName, *id);
}
