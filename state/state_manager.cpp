/*
 * Holds the player's state in memory and keeps the player file, the time file and the game server
 * in step with it. MakePlayerInfo is the way in: it fills `user` from the local file or from
 * server rows, or seeds a new player, then LoadTail adds options and time stamps and marks the
 * state as filled. After that, the inventory and currency methods change `user` first and then
 * push the changed row, which goes out only while logged in. The player file is not written by
 * those methods; SaveUserData does that, and refuses until the load is done. Quest counters change
 * memory alone and are sent by PushQuestCount.
 */
#include "state/state_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <unordered_set>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/io/clock.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/loading/holder_links.h"
#include "foundation/rules/util_function.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/sound/sound_switches.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/player_text.h"
#include "state/player_file_backup.h"
#include "state/quest_type_name.h"

namespace {

// The game's clock runs 9 hours ahead of UTC.
constexpr double kGameTimeOffsetHours = 9.0;

// Starter kit of a new player.
constexpr const char* kStartWeapon = "WP_KMD_001";
constexpr const char* kStartBody = "BD_KMD_02_001";
constexpr const char* kStartWheel = "WH_KMD_001";
constexpr std::array<const char*, 2> kStartTools = {"TO_WP_019", "TO_WP_039"};
constexpr const char* kStartGeneral = "Stella";  // the complete one, equipped on the left
// The other generals come as one piece each; server mode adds them before Stella, local-save
// mode after her and in the reverse order.
constexpr std::array<const char*, 6> kPieceGenerals = {"Nino",     "Duke", "Amber",
                                                       "Redeemer", "Megi", "Mark"};
constexpr const char* kStartSlot = "C";
constexpr std::int64_t kStartKMDStones = 20;
constexpr std::int32_t kStartCans = 10;
constexpr std::int32_t kStartTokens = 3;
constexpr int kNormalChapters = 5;  // chapters 1 to 5 normal, 6 to 10 hard
constexpr int kChapterStages = 10;
constexpr int kDungeonPages = 3;
constexpr int kDungeonStages = 5;

// The server tables a first login empties, in this order; then the private ones.
constexpr std::array<const char*, 15> kFirstLoginSchemaTables = {
    "Item_table",         "WeaponItem_table",     "WheelItem_table",      "BodyItem_table",
    "ToolItem_table",     "GeneralItem_table",    "WeaponPartItem_table", "User_asset",
    "Stage_table",        "StageData_table",      "QuestInfo_table",      "QuestData_table",
    "QuestCountV2_table", "Chapter_Normal_table", "Chapter_Hard_table"};
// Emptied through InitTable, while the tables above go through InitSchemaTable.
constexpr std::array<const char*, 2> kFirstLoginPrivateTables = {"Assemble_table",
                                                                 "Collection_table"};
// The inventory tables the server load reads, by list kind 0 to 6.
constexpr std::array<const char*, 7> kItemTables = {
    "WeaponItem_table", "BodyItem_table", "WheelItem_table",  "WeaponPartItem_table",
    "ToolItem_table",   "Item_table",     "GeneralItem_table"};

// The slot counts must stay one above the last member of the enumerations below (kDailyAll is 5,
// kWeeklyAll is 10), since those members index the counter and quest arrays.
constexpr int kDailySlots = 6;
constexpr int kWeeklySlots = 11;
// One per list in MainQuestLists, so types 0 to 18 have a list. MissionComplete and None have
// none, and AddMainQuest drops them.
constexpr int kMainQuestTypes = 19;

// Daily and weekly slots the counters address.
enum DailySlot { kDailyWeapon = 0, kDailyBody, kDailyWheel, kDailyAd, kDailyBoss, kDailyAll };
enum WeeklySlot {
  kWeeklyWeapon = 0,
  kWeeklyBody,
  kWeeklyWheel,
  kWeeklyTool,
  kWeeklyGeneral,
  kWeeklyNut,
  kWeeklyStar,
  kWeeklyAd,
  kWeeklyEnemy,
  kWeeklyTreasure,
  kWeeklyAll
};

// Localisation keys of the load notices.
constexpr const char* kRestoredKey = "Notice_SaveRestored";
constexpr const char* kStartedNewKey = "Notice_SaveStartedNew";

// Callers must widen to 64 bits before they add: 2147483647 + 1 done in 64 bits is clamped back to
// 2147483647, but done in 32 bits it would overflow before the clamp sees it.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Running totals grow without limit; they stop at the 32-bit range instead of overflowing.
void AddTotal(std::int32_t& total, std::int32_t n) {
  total = Saturate(std::int64_t{total} + n);
}

// +1 while below the slot's target.
void CountUp(std::int32_t& counter, std::int32_t target) {
  // A target of 0, which is what a slot without a quest row gives, leaves the counter alone. A
  // counter already past its target is not pulled back.
  if (counter < target) ++counter;
}

// +n while below the target, stopping at the target.
void CountUpClamped(std::int32_t& counter, std::int32_t target, std::int32_t n) {
  if (counter >= target) return;
  // With counter 95, target 100 and n 10 the sum is 105, so the counter becomes 100; with n 3 it
  // becomes 98. The sum is taken in 64 bits so that a large n cannot wrap below the target.
  const std::int64_t next = std::int64_t{counter} + n;
  counter = next >= target ? target : Saturate(next);
}

// Gives the first match in list order. The pointer goes into the vector, so it is good only until
// the list grows or loses an entry.
InvenItem* FindByCode(std::vector<InvenItem>& list, const std::string& code) {
  for (InvenItem& item : list)
    if (item.itemcode == code) return &item;
  return nullptr;
}
const InvenItem* FindByCode(const std::vector<InvenItem>& list, const std::string& code) {
  for (const InvenItem& item : list)
    if (item.itemcode == code) return &item;
  return nullptr;
}
const InvenItem* FindById(const std::vector<InvenItem>& list, std::int64_t id) {
  for (const InvenItem& item : list)
    if (item.id == id) return &item;
  return nullptr;
}

// The position in this array is the numeric value of EQuestType: AddMainQuest and
// InsertMainQuestRows index it with the type. Reordering either the enumeration or this list alone
// would file quests under the wrong type. The pointers lead into `q` and are valid as long as it
// is.
std::array<std::vector<MainQuestData>*, kMainQuestTypes> MainQuestLists(MainQuest& q) {
  return {&q.weaponUpQuest,         &q.bodyUpQuest,      &q.wheelUpQuest,    &q.toolUpQuest,
          &q.generalUpQuest,        &q.spendNutQuest,    &q.spendStarQuest,  &q.summonsQuest,
          &q.watchADQuest,          &q.adventurerQuest,  &q.attendanceQuest, &q.enemyKillQuest,
          &q.bossKillQuest,         &q.treasureGetQuest, &q.stoneGetQuest,   &q.nutGetQuest,
          &q.totalCombatPointQuest, &q.playerLevelQuest, &q.mapClearQuest};
}

// The number in the third "_" part of a quest key ("MQ_WeaponLevelUp_10" -> 10); keys without
// one sort last.
long long QuestKeyNumber(const std::string& key) {
  // In "MQ_WeaponLevelUp_10" the underscores stand at 2 and 16, so the digits start at 17 and end
  // at the key's length, 19.
  const std::size_t first = key.find('_');
  const std::size_t second = first == std::string::npos ? first : key.find('_', first + 1);
  if (second == std::string::npos) return LLONG_MAX;
  // Without a third underscore find gives npos, the largest size_t, and min then picks the end of
  // the key.
  const std::size_t end = std::min(key.find('_', second + 1), key.size());
  long long value = 0;
  const char* begin = key.data() + second + 1;
  // Parsing stops at the first character that is not a digit, so a part "10b" reads as 10. An
  // empty part, or one that starts with a letter, is an error and sorts last.
  const auto [ptr, ec] = std::from_chars(begin, key.data() + end, value);
  if (ec != std::errc() || ptr == begin) return LLONG_MAX;
  return value;
}

// Refreshes an equipped copy from its inventory item. `links` is how many tool links the part has,
// 4 for a body and 1 for a wheel or weapon; links beyond that keep their old value. The id is not
// copied, because callers found the item by it.
void CopyEquip(EquipData& slot, const InvenItem& item, int links, bool withKey) {
  if (withKey) slot.key = item.itemcode;
  slot.exp = item.exp;
  slot.level = item.level;
  slot.hasTool = item.isLinkTool;
  for (int i = 0; i < links; ++i) slot.linkTool[i] = item.linkTools[i];
}

// Leaves the tool flag and tool links at their defaults, which suits the starter kit, whose tools
// are not linked to a part yet.
EquipData EquipOf(const InvenItem& item) {
  EquipData data;
  data.key = item.itemcode;
  data.exp = item.exp;
  data.id = item.id;
  data.level = item.level;
  return data;
}

StageQuest NewStageQuest(const ResourceManager& rss, std::string key) {
  StageQuest quest;
  // The key must be used for the look-up before the next line moves it away.
  quest.eStageQuestTypes = rss.GetStageSelectData(key).eStageQuestType;
  quest.key = std::move(key);
  return quest;
}

}  // namespace

KX_COMPONENT(StateManager);

// Both collaborators start as do-nothing objects, so the rest of the class calls them without a
// null check. The two setters below keep that rule by turning null into the same objects.
StateManager::StateManager()
    : serverSync_(std::make_unique<NullStateServerSync>()),
      loadScreen_(std::make_unique<NullStateLoadScreen>()) {}

StateManager::~StateManager() = default;

// --- service start-up -------------------------------------------------------------------------

namespace {

// Scene loading reaches the holder through these links (it may not include this layer).
class StateHolderLinks final : public HolderLinks {
 public:
  explicit StateHolderLinks(StateManager* state) : state_(state) {}
  bool StageRetry() override {
    const StateManager* state = state_.Get();
    // Answers false when the manager no longer exists; the reference is resolved again on each
    // call for that reason.
    return state != nullptr && state->stageRetry;
  }
  void RecordCurrentScene(const std::string& scene) override {
    if (StateManager* state = state_.Get()) state->SetCurrentPlayScene(scene);
  }

 private:
  kx::Ref<StateManager> state_;
};

}  // namespace

kx::Routine StateManager::InitManager() {
  // Installed before the base start-up runs, so the links already lead to this manager by then.
  HolderLinks::Install(std::make_unique<StateHolderLinks>(this));
  co_await KxManager::InitManager();
}

kx::Routine StateManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

bool StateManager::IsServerMode() const {
  // The engine's setting decides whenever an engine exists; the member is the answer only when the
  // game was not started through it.
  if (const GameEngine* engine = GameEngine::instance.Get()) return engine->linkDataBase;
  return serverModeWithoutBoot_;
}

void StateManager::SetServerSync(std::unique_ptr<StateServerSync> sync) {
  serverSync_ = sync ? std::move(sync) : std::make_unique<NullStateServerSync>();
}

void StateManager::SetLoadScreen(std::unique_ptr<StateLoadScreen> screen) {
  loadScreen_ = screen ? std::move(screen) : std::make_unique<NullStateLoadScreen>();
}

const ResourceManager& StateManager::Tables() const {
  // Tables set on this object win over the running service, and the empty set below is the last
  // resort. Callers therefore always get a usable reference and only have to deal with absent
  // rows.
  if (tables_ != nullptr) return *tables_;
  if (const ResourceManager* service = Core::RSS()) return *service;
  // No tables: every look-up answers "absent".
  static const ResourceManager kNoTables;
  return kNoTables;
}

// --- time and ids -----------------------------------------------------------------------------

kx::DateTime StateManager::GetGameTime() const {
  // The server's time is returned as it comes, with no offset added. Without a login, or when the
  // server gives no time, the device's clock is moved to game time instead.
  if (LoggedIn()) {
    if (const auto server = serverSync_->GetBackendServerTime()) return *server;
    kx::Debug::LogWarning("StateManager: no server time; using the device's clock");
  }
  return DeviceTimePlus9();
}

kx::DateTime StateManager::DeviceTimePlus9() {
  // At 20:00 UTC the game's clock shows 05:00 of the next day, so the game's date changes at 15:00
  // UTC.
  return kx::Clock::UtcNow().AddHours(kGameTimeOffsetHours);
}

// A new id is checked only against items already in the lists. Add each item before drawing the
// next id, as FirstRunUserSetting does, or two fresh ids are never compared with each other.
std::int64_t StateManager::NewItemId() const {
  return UtilFunction::GetID(
      [] { return UtilFunction::EncodeUtcTicks(kx::Clock::UtcNow().Ticks()); },
      [](int a, int b) { return kx::Random::Range(a, b); },
      [this](std::int64_t id) {
        // Tools and generals are linked to parts by id too: every owned list counts.
        for (const std::vector<InvenItem>* list :
             {&user.invenBodyItems, &user.invenWheelItems, &user.invenWeaponItems,
              &user.invenWeaponPartItems, &user.invenToolItems, &user.invenItems,
              &user.invenGeneralItems})
          if (FindById(*list, id)) return true;
        return false;
      });
}

// --- pushes -----------------------------------------------------------------------------------

void StateManager::PushAsset() {
  // Sends the values as they are in `user` now, so callers change memory first. Without a login
  // nothing is sent or queued, and the change reaches storage with the next SaveUserData.
  if (LoggedIn()) serverSync_->UpdateUserAsset(user);
}

// `inserted` must tell whether the entry was just created: true inserts a row, false updates the
// existing one.
void StateManager::PushItem(ETableName table, const InvenItem& item, bool inserted) {
  if (!LoggedIn()) return;
  if (inserted)
    serverSync_->InsertItem(table, item);
  else
    serverSync_->UpdateItem(table, item);
}

void StateManager::PushAssembly() {
  if (LoggedIn()) serverSync_->UpdateAssembleData(user.assembleData);
}

void StateManager::PushUserState(const std::string& column, bool value) {
  if (LoggedIn()) serverSync_->UpdatetUserState(column, value);
}

void StateManager::PushQuest(const MainQuestData& quest, int intervalType, int index) {
  if (LoggedIn()) serverSync_->UpdateQuestInfo(quest, intervalType, index);
}

void StateManager::PushQuestCount() {
  if (LoggedIn()) serverSync_->UpdateQuestCount(user.mainQuest);
}

// --- inventory adds ---------------------------------------------------------------------------

void StateManager::AddPiecesByCode(std::vector<InvenItem>& list, ETableName table,
                                   const std::string& code, std::int64_t id, std::int32_t parts,
                                   std::int32_t level) {
  // A code is held at most once through this path: pieces for a held code are added to its entry,
  // and the `id` and `level` passed in are ignored. The entry keeps its id, so a caller cannot
  // rely on finding the item under the id it gave.
  if (InvenItem* held = FindByCode(list, code)) {
    held->parts = Saturate(std::int64_t{held->parts} + parts);
    PushItem(table, *held, false);
    return;
  }
  InvenItem item;
  item.id = id;
  item.itemcode = code;
  item.parts = parts;
  item.level = level;
  // Zero pieces means a whole item: the starter body comes with 0 and is complete, while a general
  // that comes with 1 is only a piece.
  item.isCompleteItem = parts == 0;
  list.push_back(std::move(item));
  // The local `item` has been moved from, so the push reads the entry now in the list.
  PushItem(table, list.back(), true);
}

void StateManager::AddBodyItem(const std::string& code, std::int64_t id, std::int32_t parts) {
  AddBodyItem_Level(code, id, parts, Tables().GetStartLevel(code));
}

void StateManager::AddBodyItem_Level(const std::string& code, std::int64_t id, std::int32_t parts,
                                     std::int32_t level) {
  AddPiecesByCode(user.invenBodyItems, ETableName::BodyItem_table, code, id, parts, level);
}

void StateManager::AddWheelItem(const std::string& code, std::int64_t id, std::int32_t parts) {
  AddWheelItem_Level(code, id, parts, Tables().GetStartLevel(code));
}

void StateManager::AddWheelItem_Level(const std::string& code, std::int64_t id, std::int32_t parts,
                                      std::int32_t level) {
  AddPiecesByCode(user.invenWheelItems, ETableName::WheelItem_table, code, id, parts, level);
}

void StateManager::AddGeneralItem(const std::string& code, std::int64_t id, std::int32_t parts) {
  // Generals start at level 1, whereas bodies and wheels take their start level from the tables.
  AddPiecesByCode(user.invenGeneralItems, ETableName::GeneralItem_table, code, id, parts, 1);
}

void StateManager::AddWeaponItemPart(const std::string& code, std::int64_t id, std::int32_t level,
                                     std::int32_t parts) {
  // Zero means nothing to add here, not a whole item as in AddPiecesByCode, and so no empty stack
  // is created. A held stack keeps its own level.
  if (parts == 0) return;
  if (InvenItem* held = FindByCode(user.invenWeaponPartItems, code)) {
    held->parts = Saturate(std::int64_t{held->parts} + parts);
    PushItem(ETableName::WeaponPartItem_table, *held, false);
    return;
  }
  InvenItem item;
  item.id = id;
  item.itemcode = code;
  item.level = level;
  item.parts = parts;
  user.invenWeaponPartItems.push_back(std::move(item));
  PushItem(ETableName::WeaponPartItem_table, user.invenWeaponPartItems.back(), true);
}

// Weapons do not stack: each call makes a new entry, even for a code already held. The id is
// handed back for callers that draw it in the call itself.
std::int64_t StateManager::AddWeaponItem(const std::string& code, std::int64_t id) {
  AddWeaponItem(code, id, 0);
  return id;
}

void StateManager::AddWeaponItem(const std::string& code, std::int64_t id, std::int32_t exp) {
  InvenItem item;
  item.id = id;
  item.itemcode = code;
  item.level = 1;
  item.exp = exp;
  user.invenWeaponItems.push_back(std::move(item));
  PushItem(ETableName::WeaponItem_table, user.invenWeaponItems.back(), true);
}

// For weapons that do not start at level 1, such as the starter weapon, whose level comes from the
// tables.
void StateManager::AddWeaponItem_level(const std::string& code, std::int64_t id, std::int32_t level,
                                       std::int32_t exp) {
  InvenItem item;
  item.id = id;
  item.itemcode = code;
  item.level = level;
  item.exp = exp;
  item.isCompleteItem = true;
  user.invenWeaponItems.push_back(std::move(item));
  PushItem(ETableName::WeaponItem_table, user.invenWeaponItems.back(), true);
}

void StateManager::AddToolItem(const std::string& code, std::int64_t id) {
  // Tools do not stack either, because each one can be linked to a different part by its id.
  InvenItem item;
  item.id = id;
  item.itemcode = code;
  user.invenToolItems.push_back(std::move(item));
  PushItem(ETableName::ToolItem_table, user.invenToolItems.back(), true);
}

// The overloads taking a whole InvenItem append it as it is: no stacking, no duplicate check and
// no push. They fit items whose server row already exists; a new item added this way would be
// missing from the server.
void StateManager::AddWeaponItem(const InvenItem& item) {
  user.invenWeaponItems.push_back(item);
}
void StateManager::AddBodyItem(const InvenItem& item) {
  user.invenBodyItems.push_back(item);
}
void StateManager::AddWheelItem(const InvenItem& item) {
  user.invenWheelItems.push_back(item);
}
void StateManager::AddWeaponPartItem(const InvenItem& item) {
  user.invenWeaponPartItems.push_back(item);
}
void StateManager::AddToolItem(const InvenItem& item) {
  user.invenToolItems.push_back(item);
}
void StateManager::AddItem(const InvenItem& item) {
  user.invenItems.push_back(item);
}
void StateManager::AddGeneralItem(const InvenItem& item) {
  user.invenGeneralItems.push_back(item);
}

void StateManager::AddTicket(const std::string& stackCode, std::int64_t id, std::int32_t value) {
  // Tickets are counted in `value`, not in `parts`: a stack of 3 that receives 5 becomes 8. The id
  // is used only when the stack does not exist yet.
  if (InvenItem* stack = FindByCode(user.invenItems, stackCode)) {
    stack->value = Saturate(std::int64_t{stack->value} + value);
    PushItem(ETableName::Item_table, *stack, false);
    return;
  }
  InvenItem item;
  item.id = id;
  item.itemcode = stackCode;
  item.value = value;
  user.invenItems.push_back(std::move(item));
  PushItem(ETableName::Item_table, user.invenItems.back(), true);
}

void StateManager::AddItem(const std::string& code, std::int64_t id, std::int32_t /*count*/) {
  // The amount comes from the table row, and the count argument is ignored. An unknown code adds
  // nothing and reports nothing.
  const ItemData* row = Tables().GetItemData(code);
  if (row == nullptr) return;
  const std::int32_t value = UtilFunction::TruncToInt(row->value);
  switch (row->eItemType) {
    case EItemType::Nut:
      AddNut(value);
      break;
    case EItemType::StarCandy:
      AddStar(value);
      break;
    case EItemType::GreenStone:
      AddUpstone_KMD(value);
      break;
    case EItemType::RedStone:
      AddUpstone_IMT(value);
      break;
    case EItemType::YellowStone:
      AddUpstone_288(value);
      break;
    case EItemType::PurpleStone:
      AddUpstone_SVH(value);
      break;
    case EItemType::Gacha_Tool:
      // Tickets are filed under one fixed code per kind, not under the code passed in, so items of
      // the same kind with different amounts end up in one stack.
      AddTicket("IT_ToolGacha_001", id, value);
      break;
    case EItemType::Gacha_General:
      AddTicket("IT_GeneralGacha_001", id, value);
      break;
    case EItemType::Gacha_KMD:
      AddTicket("IT_KMDGacha_001", id, value);
      break;
    case EItemType::Gacha_IMT:
      AddTicket("IT_IMTGacha_001", id, value);
      break;
    case EItemType::Gacha_288:
      AddTicket("IT_288Gacha_001", id, value);
      break;
    case EItemType::Gacha_SVH:
      AddTicket("IT_SVHGacha_001", id, value);
      break;
    case EItemType::None:
      break;
  }
}

// --- inventory removes ------------------------------------------------------------------------

void StateManager::RemoveById(std::vector<InvenItem>& list, ETableName table, std::int64_t id) {
  const auto it =
      std::find_if(list.begin(), list.end(), [id](const InvenItem& e) { return e.id == id; });
  // An unknown id is ignored. The server call must come before the erase, since it reads the entry
  // that the erase destroys.
  if (it == list.end()) return;
  if (LoggedIn()) serverSync_->DeleteItem(table, *it);
  list.erase(it);
}

void StateManager::RemoveWeaponPartItem(std::int64_t id) {
  RemoveById(user.invenWeaponPartItems, ETableName::WeaponPartItem_table, id);
}
void StateManager::RemoveWeaponItem(std::int64_t id) {
  RemoveById(user.invenWeaponItems, ETableName::WeaponItem_table, id);
}
void StateManager::RemoveBodyItem(std::int64_t id) {
  RemoveById(user.invenBodyItems, ETableName::BodyItem_table, id);
}
void StateManager::RemoveWheelItem(std::int64_t id) {
  RemoveById(user.invenWheelItems, ETableName::WheelItem_table, id);
}
void StateManager::RemoveToolItem(std::int64_t id) {
  RemoveById(user.invenToolItems, ETableName::ToolItem_table, id);
}
void StateManager::RemoveItem(std::int64_t id) {
  RemoveById(user.invenItems, ETableName::Item_table, id);
}

// --- experience items -------------------------------------------------------------------------

std::int32_t StateManager::GetExpItemCount(const std::string& code) const {
  // Experience items keep their number in `parts` and the experience one of them gives in `value`,
  // unlike tickets, whose number is in `value`. An item not held counts as 0 in both getters.
  const InvenItem* item = FindByCode(user.invenItems, code);
  return item ? item->parts : 0;
}

std::int32_t StateManager::GetExpAmount(const std::string& code) const {
  const InvenItem* item = FindByCode(user.invenItems, code);
  return item ? item->value : 0;
}

void StateManager::SetExpItemCount(const std::string& code, std::int32_t count) {
  serverSync_->SendTogether([&] {
    // Every entry with this code is set, not just the first, and grouping the sends keeps those
    // updates together.
    for (InvenItem& item : user.invenItems) {
      if (item.itemcode != code) continue;
      item.parts = count;
      PushItem(ETableName::Item_table, item, false);
    }
  });
}

void StateManager::RemoveExpItemCount(const std::string& code, std::int32_t count) {
  serverSync_->SendTogether([&] {
    for (InvenItem& item : user.invenItems) {
      if (item.itemcode != code) continue;
      // This return leaves only the lambda. With 3 held and 5 asked for, the entry keeps its 3;
      // there is no partial removal, and the caller is not told, so it should compare with
      // GetExpItemCount beforehand.
      if (item.parts < count) return;
      item.parts -= count;
      PushItem(ETableName::Item_table, item, false);
    }
  });
}

// --- currencies -------------------------------------------------------------------------------

void StateManager::AddNut(std::int32_t nut) {
  // Nuts are kept in `gold` and stars in `cash`. The quest totals are separate: neither adding nor
  // spending here touches AddNutGetCount, AddSpendNutCount or AddSpendStarCount.
  user.gold += nut;
  PushAsset();
}
void StateManager::AddStar(std::int32_t star) {
  user.cash += star;
  PushAsset();
}
void StateManager::SpendStar(std::int32_t star) {
  // The balance is not compared with the amount, so the caller has to make sure there are enough
  // stars first.
  user.cash -= star;
  PushAsset();
}
void StateManager::AddMileage(std::int32_t mileage) {
  user.mileage += mileage;
  PushAsset();
}
void StateManager::AddUpstone_KMD(std::int32_t amount) {
  user.brandValue_KMD += amount;
  PushAsset();
}
void StateManager::AddUpstone_IMT(std::int32_t amount) {
  user.brandValue_IMT += amount;
  PushAsset();
}
void StateManager::AddUpstone_288(std::int32_t amount) {
  user.brandValue_288 += amount;
  PushAsset();
}
void StateManager::AddUpstone_SVH(std::int32_t amount) {
  user.brandValue_SVH += amount;
  PushAsset();
}
void StateManager::AddExp(std::int32_t /*exp*/) {}

// --- equipped copies --------------------------------------------------------------------------

void StateManager::UpdateUserBodyEquipData() {
  // The assembly holds copies of its parts' values, so a changed body shows there only after this
  // refresh. The slot's id selects the item; when it is not in the inventory the slot stays as it
  // was. Nothing is pushed: PushAssembly does that.
  EquipData& slot = user.assembleData.bodyData;
  if (const InvenItem* body = FindById(user.invenBodyItems, slot.id))
    CopyEquip(slot, *body, 4, true);
}

void StateManager::UpdateUserWheelEquipData() {
  EquipData& slot = user.assembleData.wheelData;
  if (const InvenItem* wheel = FindById(user.invenWheelItems, slot.id))
    CopyEquip(slot, *wheel, 1, true);
}

void StateManager::UpdateUserWeaponEquipData() {
  // Each weapon slot is matched by its own id, so one slot without a matching item does not stop
  // the others.
  for (ConnectKeyData& weapon : user.assembleData.weaponKeyList)
    if (const InvenItem* item = FindById(user.invenWeaponItems, weapon.weaponData.id))
      CopyEquip(weapon.weaponData, *item, 1, true);
}

void StateManager::UpdateUserGeneralEquipData() {
  MechaData& a = user.assembleData;
  // Both sides are tested for each general, and only experience and level are refreshed; the key
  // stays as equipped.
  for (const InvenItem& general : user.invenGeneralItems) {
    if (general.id == a.generalDataL.id) {
      a.generalDataL.exp = general.exp;
      a.generalDataL.level = general.level;
    }
    if (general.id == a.generalDataR.id) {
      a.generalDataR.exp = general.exp;
      a.generalDataR.level = general.level;
    }
  }
}

void StateManager::UpdateUserAllEquipData() {
  // Refreshes body, wheel and weapons in one go but leaves their keys alone. Generals are not part
  // of it and have their own method above.
  MechaData& a = user.assembleData;
  if (const InvenItem* body = FindById(user.invenBodyItems, a.bodyData.id))
    CopyEquip(a.bodyData, *body, 4, false);
  if (const InvenItem* wheel = FindById(user.invenWheelItems, a.wheelData.id))
    CopyEquip(a.wheelData, *wheel, 1, false);
  for (ConnectKeyData& weapon : a.weaponKeyList)
    if (const InvenItem* item = FindById(user.invenWeaponItems, weapon.weaponData.id))
      CopyEquip(weapon.weaponData, *item, 1, false);
}

void StateManager::MakeAssembleFromDB() {
  // Fills in keys and values from the ids in the slots, so the inventory lists must be loaded
  // before this runs.
  UpdateUserBodyEquipData();
  UpdateUserWheelEquipData();
  UpdateUserWeaponEquipData();
}

bool StateManager::SaveUserData() {
  // Until LoadTail sets this flag, `user` may be blank or half loaded, and saving it would put
  // that in place of the player's real file.
  if (!user.fillData) {
    kx::Debug::LogWarning("StateManager: the player state is not loaded yet; not saved");
    return false;
  }
  return WritePlayerFile();
}

bool StateManager::WritePlayerFile(bool withBackup) {
  std::span<const std::uint8_t> written;
  // On success `written` views the bytes that went into the file. A failed write returns before
  // the backup step, so the last good backup survives.
  if (!SaveLoadData::SaveUserData(user, written)) {
    kx::Debug::LogError("StateManager: cannot write the player file");
    return false;
  }
  // The same bytes: no second read of the file just written.
  if (withBackup) PlayerFileBackup::Write(written);
  return true;
}

// --- quest counters ---------------------------------------------------------------------------

std::int32_t StateManager::DailyTarget(int slot) const {
  // A slot whose quest key has no table row gets target 0, which stops its counter. The slot is
  // not range-checked, so pass a member of the enumeration.
  const QuestData* row = Tables().GetQuestData(user.mainQuest.dailyQuest[slot].key);
  return row ? row->targetValue : 0;
}

std::int32_t StateManager::WeeklyTarget(int slot) const {
  const QuestData* row = Tables().GetQuestData(user.mainQuest.weeklyQuest[slot].key);
  return row ? row->targetValue : 0;
}

void StateManager::AddWeaponUpCount() {
  // The pattern for all the counters below: the daily and weekly counters stop at their quest's
  // target, while the running total goes on. Nothing is pushed from here.
  MainQuest& q = user.mainQuest;
  CountUp(q.dailyCount[kDailyWeapon], DailyTarget(kDailyWeapon));
  CountUp(q.weeklyCount[kWeeklyWeapon], WeeklyTarget(kWeeklyWeapon));
  AddTotal(q.nowWpUpCount, 1);
}

void StateManager::AddBodyUpCount() {
  MainQuest& q = user.mainQuest;
  CountUp(q.dailyCount[kDailyBody], DailyTarget(kDailyBody));
  CountUp(q.weeklyCount[kWeeklyBody], WeeklyTarget(kWeeklyBody));
  AddTotal(q.nowBdUpCount, 1);
}

void StateManager::AddWheelUpCount() {
  MainQuest& q = user.mainQuest;
  CountUp(q.dailyCount[kDailyWheel], DailyTarget(kDailyWheel));
  CountUp(q.weeklyCount[kWeeklyWheel], WeeklyTarget(kWeeklyWheel));
  AddTotal(q.nowWhUpCount, 1);
}

void StateManager::AddToolUpCount() {
  MainQuest& q = user.mainQuest;
  // Tool and general upgrades have a weekly slot but no daily one.
  CountUp(q.weeklyCount[kWeeklyTool], WeeklyTarget(kWeeklyTool));
  AddTotal(q.nowToUpCount, 1);
}

void StateManager::AddGeneralUpCount() {
  MainQuest& q = user.mainQuest;
  CountUp(q.weeklyCount[kWeeklyGeneral], WeeklyTarget(kWeeklyGeneral));
  AddTotal(q.nowGeUpCount, 1);
}

void StateManager::AddSpendNutCount(std::int32_t nut) {
  MainQuest& q = user.mainQuest;
  // Amounts use the clamped form: 80 spent towards a target of 100, then 50 more, shows 100 in the
  // weekly slot, while the total below grows by the full 50.
  CountUpClamped(q.weeklyCount[kWeeklyNut], WeeklyTarget(kWeeklyNut), nut);
  AddTotal(q.nowSpendNutCount, nut);
}

void StateManager::AddSpendStarCount(std::int32_t star) {
  MainQuest& q = user.mainQuest;
  CountUpClamped(q.weeklyCount[kWeeklyStar], WeeklyTarget(kWeeklyStar), star);
  AddTotal(q.nowSpendStarCount, star);
}

void StateManager::AddSummonsCount(std::int32_t count) {
  // Summons have neither a daily nor a weekly slot, so only the total moves.
  AddTotal(user.mainQuest.nowSummonsCount, count);
}

void StateManager::AddWatchAdCount() {
  MainQuest& q = user.mainQuest;
  CountUp(q.dailyCount[kDailyAd], DailyTarget(kDailyAd));
  CountUp(q.weeklyCount[kWeeklyAd], WeeklyTarget(kWeeklyAd));
  AddTotal(q.nowAdCount, 1);
}

void StateManager::AddAdventurerCount(std::int32_t count) {
  AddTotal(user.mainQuest.nowAdventureCount, count);
}

void StateManager::AddAttendanceCount() {
  AddTotal(user.mainQuest.nowAttendunceCount, 1);
}

void StateManager::AddEnemyKillCount(std::int32_t count) {
  MainQuest& q = user.mainQuest;
  CountUpClamped(q.weeklyCount[kWeeklyEnemy], WeeklyTarget(kWeeklyEnemy), count);
  AddTotal(q.nowEKillCount, count);
}

void StateManager::AddBossKillCount(std::int32_t count) {
  MainQuest& q = user.mainQuest;
  // Bosses count towards a daily slot and enemies towards a weekly one, not the other way round.
  CountUpClamped(q.dailyCount[kDailyBoss], DailyTarget(kDailyBoss), count);
  AddTotal(q.nowBKillCount, count);
}

void StateManager::AddTreasureGetCount(std::int32_t count) {
  MainQuest& q = user.mainQuest;
  CountUpClamped(q.weeklyCount[kWeeklyTreasure], WeeklyTarget(kWeeklyTreasure), count);
  AddTotal(q.nowTreasureGetCount, count);
}

void StateManager::AddStoneGetCount(std::int32_t count) {
  AddTotal(user.mainQuest.nowStoneGetCount, count);
}

void StateManager::AddNutGetCount(std::int32_t count) {
  AddTotal(user.mainQuest.nowNutGetCount, count);
}

void StateManager::AddCombatPointCount(std::int32_t count) {
  // Keeps the highest value seen, not a sum: after 1200, a report of 900 leaves 1200. The player
  // level below works the same way.
  user.mainQuest.nowCombatPointCount = std::max(user.mainQuest.nowCombatPointCount, count);
}

void StateManager::AddPlayerLevelCount(std::int32_t level) {
  user.mainQuest.nowPlayerLevelCount = std::max(user.mainQuest.nowPlayerLevelCount, level);
}

void StateManager::AddMapClearCount() {
  AddTotal(user.mainQuest.nowMapClearCount, 1);
}

void StateManager::DailyMissionComplete() {
  // None of the counters above touches this last slot; it moves by one for each call. The weekly
  // method does the same for its own list.
  CountUp(user.mainQuest.dailyCount[kDailyAll], DailyTarget(kDailyAll));
}

void StateManager::WeeklyMissionComplete() {
  CountUp(user.mainQuest.weeklyCount[kWeeklyAll], WeeklyTarget(kWeeklyAll));
}

// --- quest lists ------------------------------------------------------------------------------

void StateManager::AddDailyQuest(const MainQuestData& quest, std::int32_t index) {
  // The slots are a fixed array, so an index outside 0 to 5 would write past it; such a quest is
  // logged and dropped.
  if (index < 0 || index >= kDailySlots) {
    kx::Debug::LogWarning("StateManager: no daily quest slot " + std::to_string(index));
    return;
  }
  user.mainQuest.dailyQuest[index] = quest;
}

void StateManager::AddWeeklyQuest(const MainQuestData& quest, std::int32_t index) {
  if (index < 0 || index >= kWeeklySlots) {
    kx::Debug::LogWarning("StateManager: no weekly quest slot " + std::to_string(index));
    return;
  }
  user.mainQuest.weeklyQuest[index] = quest;
}

void StateManager::AddMainQuest(const MainQuestData& quest) {
  // A type without a list is dropped silently. Quests are appended without a duplicate check, so
  // loading the same rows twice would list them twice.
  const auto type = static_cast<int>(quest.eQuestType);
  if (type < 0 || type >= kMainQuestTypes) return;
  MainQuestLists(user.mainQuest)[type]->push_back(quest);
}

void StateManager::AddStageQuest(const StageQuest& quest) {
  user.stageQuests.push_back(quest);
}
void StateManager::AddChapterNormalQuest(const StageQuest& quest) {
  user.chapterNormalQuests.push_back(quest);
}
void StateManager::AddChapterHardQuest(const StageQuest& quest) {
  user.chapterHardQuests.push_back(quest);
}

void StateManager::QuestAllCountCheck() {
  // These two are set, but the type counts below are added to whatever is there, so a second run
  // on the same map would double them.
  dicQuestTypeCount["Daily"] = kDailySlots;
  dicQuestTypeCount["Weekly"] = kWeeklySlots;
  for (const QuestData& row : Tables().questInfo.mainQuestData)
    ++dicQuestTypeCount[std::string(QuestTypeName(row.eQuestType))];
}

void StateManager::MainQuestSort() {
  // Sorting by number puts "_2" before "_10", which text order would not. The stable sort keeps
  // quests with equal numbers, or with none, in the order they were loaded.
  for (std::vector<MainQuestData>* list : MainQuestLists(user.mainQuest))
    std::stable_sort(list->begin(), list->end(),
                     [](const MainQuestData& a, const MainQuestData& b) {
                       return QuestKeyNumber(a.key) < QuestKeyNumber(b.key);
                     });
}

// --- stage records ----------------------------------------------------------------------------

std::string StateManager::StageRecordName(const StageData& data) {
  // Key "Chapter_1_2" with type 1 and number 3 gives "Chapter_1_2_1_3"; with dialogue key "D1" it
  // gives "Chapter_1_2_1_D1". The number plays no part in the name once there is a dialogue key.
  return data.key + "_" + std::to_string(static_cast<int>(data.eStageDataType)) + "_" +
         (data.dialogueKey.empty() ? std::to_string(data.number) : data.dialogueKey);
}

void StateManager::AddStageData(const std::string& key, EStageDataType type, std::int32_t num,
                                const std::string& dialKey) {
  // A record without a dialogue key is added only if its key, number and type are new. One with a
  // dialogue key skips this search.
  if (dialKey.empty()) {
    for (const StageData& held : user.stageDatas)
      if (held.key == key && held.number == num && held.eStageDataType == type) return;
  }
  StageData record;
  record.key = key;
  record.eStageDataType = type;
  record.number = num;
  record.dialogueKey = dialKey;
  // Copied, not moved, because the record is still needed for the server and the map.
  user.stageDatas.push_back(record);
  if (LoggedIn()) serverSync_->InsertStageDataInfo(record);
  std::string name = StageRecordName(record);
  kx::Debug::Log(name);
  // try_emplace leaves an entry already under this name as it is. Both values are moved here, so
  // the name had to be built and logged earlier.
  dicStageDatas.try_emplace(std::move(name), std::move(record));
}

void StateManager::AddStageDataInLoad(const std::string& key, EStageDataType type, std::int32_t num,
                                      const std::string& dialKey) {
  // For records that come from a load: those with a dialogue key are skipped, nothing is sent back
  // to the server, and dicStageDatas is left for SelectStageDataDivide to fill.
  if (!dialKey.empty()) return;
  for (const StageData& held : user.stageDatas)
    if (held.key == key && held.number == num && held.eStageDataType == type) return;
  StageData record;
  record.key = key;
  record.eStageDataType = type;
  record.number = num;
  user.stageDatas.push_back(std::move(record));
}

void StateManager::SelectStageDataDivide(const std::string& key) {
  // The map is rebuilt with copies of one stage's records, so it must be called again when another
  // stage is chosen. Changing an entry in it does not change `user.stageDatas`.
  dicStageDatas.clear();
  for (const StageData& record : user.stageDatas)
    if (record.key == key) dicStageDatas.try_emplace(StageRecordName(record), record);
}

// --- time stamps ------------------------------------------------------------------------------

void StateManager::SaveTimeRecord() {
  if (!SaveLoadData::SaveTimeRecord(timeRecord))
    kx::Debug::LogError("StateManager: cannot write the time file");
}

// Returns true when the stock is below its maximum afterwards, so the refill clock matters. From
// 10 of 10, spending 5 leaves 5 and starts the clock now. From 7 of 10, it leaves 2 and keeps the
// old stamp, so time already waited still counts. From 15 of 10, it leaves 10 and returns false.
bool StateManager::SpendCan(std::int32_t value) {
  // A full stock has no running clock: its stamp is from before it filled up, and counting from
  // it would hand the spent cans back at once.
  const bool wasFull = user.canFull || user.can >= user.maxCan;
  // Whether there are enough cans is the caller's check. Each can spent also counts one towards
  // the adventurer total, even when the stock stays full.
  user.can -= value;
  AddAdventurerCount(value);
  if (user.can >= user.maxCan) return false;
  if (wasFull) {
    user.canFull = false;
    // Despite the field's name, the stamp is the device's UTC time plus 9 hours, so it has to be
    // compared with a time of the same kind.
    SetTimeRecordCan(DeviceTimePlus9());
  }
  return true;
}

// Each setter below stores the time exactly as given, with no conversion, and rewrites the whole
// time file at once. If that write fails, the error is logged and the new value stays in memory.
void StateManager::SetTimeRecordCan(kx::DateTime time) {
  timeRecord.canUtcTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordToken(kx::DateTime time) {
  timeRecord.tokenUtcTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordAttendance(kx::DateTime time) {
  timeRecord.attendanceTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordNeedPack(kx::DateTime time) {
  timeRecord.needPackTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordHurryPack(kx::DateTime time) {
  timeRecord.hurryPackTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordCanAds(kx::DateTime time) {
  timeRecord.canAdsTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordStoneAds(kx::DateTime time) {
  timeRecord.stoneAdsTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordWarhorn(kx::DateTime time) {
  timeRecord.warhornTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordDayQuest(kx::DateTime time) {
  timeRecord.dayQuestTime = time;
  SaveTimeRecord();
}
void StateManager::SetTimeRecordWeekQuest(kx::DateTime time) {
  timeRecord.weekQuestTime = time;
  SaveTimeRecord();
}

void StateManager::SetTimeRecordReviewValue(std::int32_t num) {
  // Number 0 stands for reviewPopCheck1 and 8 for reviewPopCheck9. Flags are only switched on
  // here; a number outside the range changes none, though the file is still written.
  bool TimeRecord::*const flags[] = {
      &TimeRecord::reviewPopCheck1, &TimeRecord::reviewPopCheck2, &TimeRecord::reviewPopCheck3,
      &TimeRecord::reviewPopCheck4, &TimeRecord::reviewPopCheck5, &TimeRecord::reviewPopCheck6,
      &TimeRecord::reviewPopCheck7, &TimeRecord::reviewPopCheck8, &TimeRecord::reviewPopCheck9};
  if (num >= 0 && num < 9) timeRecord.*flags[num] = true;
  SaveTimeRecord();
}

// --- hand-over values -------------------------------------------------------------------------

void StateManager::SetCurrentPlayScene(const std::string& name) {
  // Compared with the scene two loads back: lobby -> stage -> lobby -> same stage counts up.
  retryCountForClearStage = name != prevPlayScene ? 1 : Saturate(retryCountForClearStage + 1ll);
  // Shifted only after the comparison above, which needs the old value. Starting from empty names,
  // loading lobby, stage, lobby, stage gives counts of 1, 1, 2 and 3, as the return to the lobby
  // also matches the scene two loads back.
  prevPlayScene = currentPlayScene;
  currentPlayScene = name;
}

// --- new player -------------------------------------------------------------------------------

void StateManager::FirstRunUserSetting() {
  // Expects a blank `user`. The lists are appended to, and if the starter body or wheel were
  // already held, AddPiecesByCode would keep the old id and the look-up by the new id further down
  // would find nothing to dereference.
  const ResourceManager& rss = Tables();

  const std::int64_t weaponId = NewItemId();
  AddWeaponItem_level(kStartWeapon, weaponId, rss.GetStartLevel(kStartWeapon), 0);
  const std::int64_t bodyId = NewItemId();
  // Zero pieces makes the body a complete item, as for the wheel below.
  AddBodyItem_Level(kStartBody, bodyId, 0, rss.GetStartLevel(kStartBody));
  const std::int64_t wheelId = NewItemId();
  AddWheelItem_Level(kStartWheel, wheelId, 0, rss.GetStartLevel(kStartWheel));
  for (const char* tool : kStartTools) AddToolItem(tool, NewItemId());
  if (IsServerMode()) {
    for (const char* general : kPieceGenerals) AddGeneralItem(general, NewItemId(), 1);
    AddGeneralItem(kStartGeneral, NewItemId(), 0);
  } else {
    AddGeneralItem(kStartGeneral, NewItemId(), 0);
    for (auto it = kPieceGenerals.rbegin(); it != kPieceGenerals.rend(); ++it)
      AddGeneralItem(*it, NewItemId(), 1);
  }

  MechaData& a = user.assembleData;
  // The adds are finished, so these look-ups cannot be upset by a growing list. EquipOf copies the
  // values, and nothing points into the inventory afterwards.
  a.bodyData = EquipOf(*FindById(user.invenBodyItems, bodyId));
  a.wheelData = EquipOf(*FindById(user.invenWheelItems, wheelId));
  ConnectKeyData slot;
  slot.slotKey = kStartSlot;
  slot.weaponData = EquipOf(*FindById(user.invenWeaponItems, weaponId));
  a.weaponKeyList = {std::move(slot)};
  // Found by code, because the general's id was not kept when it was added.
  a.generalDataL = EquipOf(*FindByCode(user.invenGeneralItems, kStartGeneral));

  // Set directly, not through AddNut and its like, so no asset push goes out for each field. The
  // item adds above have already inserted their rows if logged in; assets, assembly, stages and
  // quests are inserted by FirstRunUserSettingWithDB.
  user.gold = 0;
  user.cash = 0;
  user.mileage = 0;
  user.brandValue_KMD = kStartKMDStones;
  user.brandValue_IMT = 0;
  user.brandValue_288 = 0;
  user.brandValue_SVH = 0;
  user.can = kStartCans;
  user.maxCan = kStartCans;
  // The stock starts full, so no refill clock runs until SpendCan starts one.
  user.canFull = true;
  user.challengerToken = kStartTokens;
  user.maxChallengerToken = kStartTokens;
  user.purchaseTokenCount = kStartTokens;

  // Ten chapters of ten stages: "Chapter_1_1" to "Chapter_5_10" go to the normal list,
  // "Chapter_6_1" to "Chapter_10_10" to the hard one.
  for (int c = 1; c <= kNormalChapters * 2; ++c) {
    auto& list = c <= kNormalChapters ? user.chapterNormalQuests : user.chapterHardQuests;
    for (int s = 1; s <= kChapterStages; ++s)
      list.push_back(NewStageQuest(rss, "Chapter_" + std::to_string(c) + "_" + std::to_string(s)));
  }
  // Three pages of five stages make 15 entries, "Stage_1_1" to "Stage_3_5".
  for (int d = 1; d <= kDungeonPages; ++d)
    for (int n = 1; n <= kDungeonStages; ++n)
      user.stageQuests.push_back(
          NewStageQuest(rss, "Stage_" + std::to_string(d) + "_" + std::to_string(n)));

  const QuestInfo& quests = rss.questInfo;
  // Bounded by both the slots and the table, so a short table leaves the remaining slots untouched
  // and a long one cannot overrun the array.
  for (int i = 0; i < kDailySlots && i < static_cast<int>(quests.dailyQuestData.size()); ++i) {
    user.mainQuest.dailyQuest[i] = MainQuestData();
    user.mainQuest.dailyQuest[i].key = quests.dailyQuestData[i].key;
    user.mainQuest.dailyQuest[i].eQuestType = quests.dailyQuestData[i].eQuestType;
  }
  for (int i = 0; i < kWeeklySlots && i < static_cast<int>(quests.weeklyQuestData.size()); ++i) {
    user.mainQuest.weeklyQuest[i] = MainQuestData();
    user.mainQuest.weeklyQuest[i].key = quests.weeklyQuestData[i].key;
    user.mainQuest.weeklyQuest[i].eQuestType = quests.weeklyQuestData[i].eQuestType;
  }
  for (const QuestData& row : quests.mainQuestData) {
    MainQuestData quest;
    quest.key = row.key;
    quest.eQuestType = row.eQuestType;
    AddMainQuest(quest);
  }
  // Set last, since FirstRunUserSettingWithDB takes it as the sign that the new player is
  // complete.
  newDataReady = true;
}

kx::Routine StateManager::FirstRunUserSettingWithDB() {
  FirstRunUserSetting();
  // FirstRunUserSetting sets the flag before it returns, so the condition already holds here.
  co_await kx::WaitUntil{[this] { return newDataReady; }};
  serverSync_->InsertUserAsset(user);
  serverSync_->InsertAssembleData(user.assembleData);
  loadScreen_->SetSyncPercent(20);
  co_await kx::NextFrame{};

  // The seeding's hundreds of rows go a frame's group to one transaction.
  serverSync_->SendTogether([this] {
    for (const StageQuest& quest : user.stageQuests) serverSync_->InsertStageInfo(quest);
    for (const StageQuest& quest : user.chapterNormalQuests)
      serverSync_->InsertChapterNormalInfo(quest);
    for (const StageQuest& quest : user.chapterHardQuests)
      serverSync_->InsertChapterHardInfo(quest);
    // The number after the quest is its interval: 0 for daily, 1 for weekly and 2 for main quests.
    // The last argument is the slot, or the position in the type's list.
    for (int i = 0; i < kDailySlots; ++i)
      serverSync_->InsertQuestInfo(user.mainQuest.dailyQuest[i], 0, i);
    for (int i = 0; i < kWeeklySlots; ++i)
      serverSync_->InsertQuestInfo(user.mainQuest.weeklyQuest[i], 1, i);
    // Type 0 travels with this group; the ranges below begin at 1.
    InsertMainQuestRows(0);
  });
  loadScreen_->SetSyncPercent(30);
  co_await kx::NextFrame{};

  // The main-quest rows in groups of types, one gauge step each.
  const std::array<std::pair<int, int>, 5> groups = {{{1, 4}, {5, 8}, {9, 12}, {13, 16}, {17, 18}}};
  float percent = 40;
  // Both ends of a range are included, so with type 0 they cover all 19 lists; a gap would leave a
  // type without rows. The gauge shows 40, 50, 60, 70 and 80 in turn, and the frame given up after
  // each group lets it redraw.
  for (const std::pair<int, int>& group : groups) {
    serverSync_->SendTogether([this, &group] {
      for (int type = group.first; type <= group.second; ++type) InsertMainQuestRows(type);
    });
    loadScreen_->SetSyncPercent(percent);
    percent += 10;
    co_await kx::NextFrame{};
  }

  serverSync_->InsertQuestCount(user.mainQuest);
  loadScreen_->SetSyncPercent(100);
  co_await kx::NextFrame{};

  // A new player's kit, never loaded: it does not replace the backup of an earlier save.
  WritePlayerFile(false);
  // Sent after all the rows, so the column is not set while the seeding is still under way.
  serverSync_->UpdatetUserState("firstSetDataFinish", true);
  co_await kx::NextFrame{};
}

void StateManager::InsertMainQuestRows(int type) {
  // The type indexes the array directly and must be 0 to 18. An empty list inserts nothing.
  const std::vector<MainQuestData>& list = *MainQuestLists(user.mainQuest)[type];
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    serverSync_->InsertQuestInfo(list[i], 2, i);
}

// --- start-up load ----------------------------------------------------------------------------

void StateManager::StartNewLocalPlayer() {
  FirstRunUserSetting();
  // The whole new player in one atomic write, only now that it is complete: a start cut short
  // before this leaves no player file, and the next start sets the player up again. No backup:
  // a record never loaded must not replace the last good save of an earlier player.
  WritePlayerFile(false);
}

// Ends in one of three ways. A file with a real player is used and copied as the backup. No file
// and no backup, or a file with a blank record, sets up a new player. A damaged file, or a missing
// one with a backup still there, goes to RestoreFromBackup.
void StateManager::LoadLocalPlayer() {
  loadNotice = EPlayerLoadNotice::None;
  loadNoticeText.clear();
  std::string problem;
  if (SaveLoadData::isFirstRun()) {
    if (!PlayerFileBackup::Exists()) {
      StartNewLocalPlayer();
      return;
    }
    // A backup without its player file: the file was lost, not never made.
    problem = "the file is missing";
  } else {
    SaveLoadResult<UserData> loaded = SaveLoadData::LoadUserData();
    // A file can be read without fault and still hold only default values, so it is compared with
    // a blank record before it is trusted as a player.
    if (loaded.status == ESaveLoadStatus::Loaded && *loaded.record != UserData()) {
      user = std::move(*loaded.record);
      // The backup is refreshed only after the file has proved readable, so a damaged file cannot
      // replace a good copy.
      PlayerFileBackup::CopyCurrentFile();
      return;
    }
    if (loaded.status != ESaveLoadStatus::Damaged) {
      // A file holding only a blank record never belonged to a player (or the file vanished
      // between the two looks): set the player up as on a first run.
      kx::Debug::LogWarning("StateManager: the player file holds no player; setting up a new one");
      StartNewLocalPlayer();
      return;
    }
    problem = loaded.error;
  }
  RestoreFromBackup(problem);
}

void StateManager::RestoreFromBackup(const std::string& problem) {
  std::string why;
  std::optional<UserData> backup = PlayerFileBackup::Load(&why);
  // A blank backup would restore nothing, so it is treated as unusable and the new-player path
  // below is taken.
  if (backup && *backup == UserData()) {
    backup.reset();
    why = "the backup holds no player";
  }
  if (backup) {
    user = std::move(*backup);
    loadNotice = EPlayerLoadNotice::RestoredFromBackup;
    loadNoticeText = PlayerText(kRestoredKey, &Tables());
    kx::Debug::LogWarning("StateManager: player file damaged (" + problem +
                          "); restored the last good save");
    // Replaces the missing or damaged file straight away, so the next start can load it in the
    // normal way.
    WritePlayerFile();
    return;
  }
  kx::Debug::LogError("StateManager: player file damaged (" + problem + ") and no usable backup (" +
                      why + "); starting a new player");
  // The unusable backup is put aside before the new player is written, so that player's later
  // saves do not overwrite it.
  PlayerFileBackup::MoveAside();
  // Seeding appends to the lists and needs them empty, so whatever an earlier step left in `user`
  // is cleared first.
  user = UserData();
  StartNewLocalPlayer();
  loadNotice = EPlayerLoadNotice::StartedNew;
  loadNoticeText = PlayerText(kStartedNewKey, &Tables());
}

void StateManager::RepairQuestTimes() {
  if (timeRecord.questSync) return;
  // The flag is set before the setters, because they write the time file and so store it along
  // with the new stamps. It makes this shift happen once; repeated, it would move the stamps by
  // another 9 hours.
  timeRecord.questSync = true;
  kx::DateTime day = timeRecord.dayQuestTime.AddHours(kGameTimeOffsetHours);
  kx::DateTime week = timeRecord.weekQuestTime.AddHours(kGameTimeOffsetHours);
  if (!isFirstLogin) {
    // Outside a first login the stamps also go back, by one day and by six. A daily stamp of
    // Tuesday 20:00 becomes Wednesday 05:00 and then Tuesday 05:00; a weekly one becomes Wednesday
    // 05:00 and then the Thursday before.
    day = day.AddDays(-1);
    week = week.AddDays(-6);
  }
  SetTimeRecordDayQuest(day);
  SetTimeRecordWeekQuest(week);
}

void StateManager::RepairTokenAndToolLinks() {
  if (timeRecord.tokenSync) return;
  // Runs once, guarded like the quest times: the flag reaches the file through SetTimeRecordToken
  // below.
  timeRecord.tokenSync = true;
  kx::DateTime token = DeviceTimePlus9();
  if (!isFirstLogin) token = token.AddDays(-1);
  SetTimeRecordToken(token);

  std::unordered_set<std::int64_t> linked;
  // Weapons and wheels have one tool link, so only the first is read; bodies use all of theirs.
  // Empty links put 0 in the set as well.
  for (const InvenItem& weapon : user.invenWeaponItems) linked.insert(weapon.linkTools[0]);
  for (const InvenItem& wheel : user.invenWheelItems) linked.insert(wheel.linkTools[0]);
  for (const InvenItem& body : user.invenBodyItems)
    linked.insert(body.linkTools.begin(), body.linkTools.end());
  serverSync_->SendTogether([&] {
    for (InvenItem& tool : user.invenToolItems) {
      // Only a tool that says it is linked, while no part names its id, is released. Otherwise it
      // would stay marked as in use although nothing uses it.
      if (!tool.isLinkTool || linked.count(tool.id) != 0) continue;
      tool.isLinkTool = false;
      tool.linkTools[0] = 0;
      PushItem(ETableName::ToolItem_table, tool, false);
    }
  });
}

void StateManager::LoadTail() {
  SaveLoadResult<OptionData> option = SaveLoadData::LoadOptionData();
  // A missing file gives default options, and so does a damaged one that yielded no record. Only a
  // damaged file is rewritten, with the options now in use, so the same damage is not met at the
  // next start.
  userOption = option.record ? std::move(*option.record) : OptionData();
  if (option.status == ESaveLoadStatus::Damaged) SaveLoadData::SaveOptionData(userOption);
  ApplySoundSwitches(userOption);

  SaveLoadResult<TimeRecord> time = SaveLoadData::LoadTimeRecord();
  timeRecord = time.record ? std::move(*time.record) : TimeRecord();
  if (time.status == ESaveLoadStatus::Damaged) SaveTimeRecord();

  // Needs the time record read just above; the repair after it also walks the inventory, so the
  // player's items must be loaded by now.
  RepairQuestTimes();
  RepairTokenAndToolLinks();
  // From here on SaveUserData accepts the state.
  user.fillData = true;
  MainQuestSort();
}

kx::Routine StateManager::MakePlayerInfo() {
  // Local mode does the whole load in one go. Server mode without a login loads no rows at all,
  // yet still runs LoadTail at the end.
  if (!IsServerMode()) {
    loadScreen_->SetTinyGage(false);
    LoadLocalPlayer();
    loadScreen_->ReadyTouchPad();
  } else {
    loadScreen_->SetTinyGage(true);
    if (LoggedIn()) {
      loadScreen_->StartSyncUpdate();
      loadScreen_->SetSyncPercent(10);
      co_await kx::NextFrame{};
      serverSync_->GetGachaTableList();
      // On a first login the tables are emptied before the new kit is inserted, so rows left by a
      // seeding that was cut short do not appear twice.
      if (serverSync_->IsFirstLogin()) {
        for (const char* table : kFirstLoginSchemaTables) serverSync_->InitSchemaTable(table);
        for (const char* table : kFirstLoginPrivateTables) serverSync_->InitTable(table);
        co_await FirstRunUserSettingWithDB();
      } else {
        serverSync_->LoadUserState();
        // The position in kItemTables is passed on as the list kind, so the order of that array
        // matters.
        for (int kind = 0; kind < static_cast<int>(kItemTables.size()); ++kind)
          serverSync_->LoadItem(kItemTables[kind], kind);
        loadScreen_->SetSyncPercent(20);
        co_await kx::NextFrame{};

        serverSync_->LoadUserAsset();
        // Loaded after the inventory, whose items the assembly's slots refer to by id.
        serverSync_->LoadAssembleData();
        // The expected row counts are made ready before the first quest rows are loaded.
        QuestAllCountCheck();
        loadScreen_->SetSyncPercent(30);
        co_await kx::NextFrame{};

        serverSync_->LoadStageDataInfo();
        serverSync_->LoadChapterNormalInfo();
        serverSync_->LoadChapterHardInfo();
        serverSync_->LoadStageInfo();
        serverSync_->LoadDailyQuestInfo();
        serverSync_->LoadWeeklyQuestInfo();
        loadScreen_->SetSyncPercent(40);
        co_await kx::NextFrame{};

        // Main-quest rows by type (0 to 19, MissionComplete included), one gauge step per group.
        const std::array<std::pair<int, int>, 4> groups = {{{0, 4}, {5, 10}, {11, 15}, {16, 19}}};
        // The four groups show 50, 60, 70 and 80, and the counts and collections bring the gauge
        // to 100. Ranges include both ends.
        float percent = 50;
        for (const auto& [first, last] : groups) {
          for (int type = first; type <= last; ++type)
            serverSync_->LoadMainQuestInfo(static_cast<EQuestType>(type));
          loadScreen_->SetSyncPercent(percent);
          percent += 10;
          co_await kx::NextFrame{};
        }

        serverSync_->LoadQuestCount();
        serverSync_->LoadCollections();
        loadScreen_->SetSyncPercent(100);
        co_await kx::NextFrame{};
      }
    }
  }
  // Shared by every path and placed last, because it repairs tool links, sorts the quest lists and
  // opens the state for saving, all of which need the player's data in place.
  LoadTail();
  co_await kx::NextFrame{};
}
