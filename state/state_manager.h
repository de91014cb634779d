#pragma once
// The player-state holder: the player, time and option records for the whole run, the
// operations that add and remove inventory entries, add and spend currencies and count quest
// progress, the stage records, the time stamps, the values one scene hands to the next, and the
// start-up load with the new-player setup. Reached through Core::STATE(); main thread only.
//
// Every operation changes the record in memory first; while the player is logged in
// (serverSync().IsLoggedIn(), never in local-save mode) it then sends the changed row. No
// operation writes the player file except SaveUserData and the start-up load; callers save at
// their save points. Callers check balances before spending: nothing here floors or caps a
// currency (SpendStar(10) with 4 star candy leaves -6).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/io/date_time.h"
#include "engine/routine/routine.h"
#include "foundation/boot/kx_manager.h"
#include "foundation/records/e_stage_data_type.h"
#include "foundation/records/option_data.h"
#include "foundation/records/time_record.h"
#include "foundation/records/user_data.h"
#include "state/e_table_name.h"
#include "state/state_load_screen.h"
#include "state/state_server_sync.h"

class ResourceManager;

/// What the start-up load had to do about an unreadable player file; the title screen shows
/// `loadNoticeText` while it is not None.
enum class EPlayerLoadNotice {
  None,                // the file was read (or there was none: a new player)
  RestoredFromBackup,  // the file was damaged; the last good save was loaded instead
  StartedNew,          // the file and its backup were unreadable; a new player was set up
};

class StateManager final : public KxManager {
 public:
  /// The copy of the previous player file kept beside it (the last good state).
  static constexpr std::string_view backupFile = "/kxm_udata.bin.bak";

  // --- fields, in their order ---------------------------------------------------------------
  UserData user;
  TimeRecord timeRecord;
  OptionData userOption;
  std::string prevPlayScene;
  std::string currentPlayScene;
  bool newDataReady = false;
  bool isStageClear = false;
  bool AdsVideoIsComplete = false;
  std::int32_t nowUseCan = 0;
  bool stageRetry = false;
  /// The current stage's records by record name (StageRecordName).
  std::unordered_map<std::string, StageData> dicStageDatas;
  /// Quest rows the server must hold per kind ("Daily", "Weekly", main types by member name).
  std::unordered_map<std::string, std::int32_t> dicQuestTypeCount;
  bool isFirstLogin = false;
  std::int32_t retryCountForClearStage = 0;

  /// Set by the start-up load when the player file could not be read.
  EPlayerLoadNotice loadNotice = EPlayerLoadNotice::None;
  std::string loadNoticeText;
  /// Set once the player was told that progress cannot be saved (told once per run), and the
  /// count of failed writes before this holder existed (only later ones are told).
  bool saveFailureTold = false;
  std::uint64_t saveFailuresBefore = kx::FailedAtomicWriteCount();

  StateManager();
  ~StateManager() override;

  // --- service start-up ---------------------------------------------------------------------
  /// The holder's own init: the base only (one frame); the player state loads later, from the
  /// title screen (MakePlayerInfo).
  kx::Routine InitManager() override;
  /// Runs InitManager to its end, then the base (ready, "<name> Init Complete").
  kx::Routine ManagerInitProcessing() override;

  // --- collaborators --------------------------------------------------------------------------
  /// The game-server side; NullStateServerSync (local-save mode) until one is set. A null
  /// argument restores the null one.
  void SetServerSync(std::unique_ptr<StateServerSync> sync);
  StateServerSync& serverSync() const { return *serverSync_; }
  void SetLoadScreen(std::unique_ptr<StateLoadScreen> screen);
  /// The data tables this holder reads (start levels, item rows, quest and stage tables):
  /// Core::RSS(). Tools and tests without a Core hand in their own, which must outlive the
  /// holder; null goes back to Core::RSS().
  void UseTables(const ResourceManager* tables) { tables_ = tables; }
  /// Server mode: the boot object's linkDataBase. Without a boot object (tools, tests) the
  /// value of SetServerModeWithoutBoot.
  bool IsServerMode() const;
  void SetServerModeWithoutBoot(bool on) { serverModeWithoutBoot_ = on; }

  // --- time and ids -------------------------------------------------------------------------
  /// The game's current time: the server's time while logged in, otherwise the device's UTC
  /// time plus 9 hours. Every stamp and day cycle takes "now" from here.
  kx::DateTime GetGameTime() const;
  /// The device's UTC time plus 9 hours (the running countdowns always use this clock).
  static kx::DateTime DeviceTimePlus9();
  /// A new item id (UtilFunction::GetID on kx::Clock and kx::Random) that no owned entry of any
  /// inventory list carries.
  std::int64_t NewItemId() const;

  // --- sending a changed row ---------------------------------------------------------------
  // The one way to send a row after changing the held record directly: each sends only while
  // logged in (never in local-save mode), so that a caller never writes that test itself.
  /// The "User_asset" row from `user`.
  void PushAsset();
  /// An inventory row: inserted (a new entry) or updated.
  void PushItem(ETableName table, const InvenItem& item, bool inserted);
  /// The assembly row from user.assembleData.
  void PushAssembly();
  /// One flag column of the "UserState_table" row.
  void PushUserState(const std::string& column, bool value);
  /// A quest entry (intervalType 0 daily, 1 weekly, 2 main; index its slot or list position).
  void PushQuest(const MainQuestData& quest, int intervalType, int index);
  /// The quest-count row from user.mainQuest.
  void PushQuestCount();

  // --- inventory adds -------------------------------------------------------------------------
  // Bodies, wheels, generals and weapon pieces keep one entry per item code and collect pieces
  // on it (update pushed); a new entry with parts 0 is the complete item (insert pushed).
  void AddBodyItem(const std::string& code, std::int64_t id, std::int32_t parts);
  void AddBodyItem_Level(const std::string& code, std::int64_t id, std::int32_t parts,
                         std::int32_t level);
  void AddWheelItem(const std::string& code, std::int64_t id, std::int32_t parts);
  void AddWheelItem_Level(const std::string& code, std::int64_t id, std::int32_t parts,
                          std::int32_t level);
  void AddGeneralItem(const std::string& code, std::int64_t id, std::int32_t parts);
  /// Parts 0 does nothing at all.
  void AddWeaponItemPart(const std::string& code, std::int64_t id, std::int32_t level,
                         std::int32_t parts);
  // Weapons and tools: always a new entry.
  std::int64_t AddWeaponItem(const std::string& code, std::int64_t id);
  void AddWeaponItem(const std::string& code, std::int64_t id, std::int32_t exp);
  void AddWeaponItem_level(const std::string& code, std::int64_t id, std::int32_t level,
                           std::int32_t exp);
  void AddToolItem(const std::string& code, std::int64_t id);

  // List-only adds for the server load: append the entry unchanged, push nothing.
  void AddWeaponItem(const InvenItem& item);
  void AddBodyItem(const InvenItem& item);
  void AddWheelItem(const InvenItem& item);
  void AddWeaponPartItem(const InvenItem& item);
  void AddToolItem(const InvenItem& item);
  void AddItem(const InvenItem& item);
  void AddGeneralItem(const InvenItem& item);

  /// Grants the item-table row of `code` once by its kind (currency, stones or a ticket stack);
  /// `count` is not used. A code without a row grants nothing.
  void AddItem(const std::string& code, std::int64_t id, std::int32_t count);

  // --- inventory removes (first entry with the id; an unknown id changes and sends nothing) ---
  void RemoveWeaponPartItem(std::int64_t id);
  void RemoveWeaponItem(std::int64_t id);
  void RemoveBodyItem(std::int64_t id);
  void RemoveWheelItem(std::int64_t id);
  void RemoveToolItem(std::int64_t id);
  void RemoveItem(std::int64_t id);

  // --- experience items in invenItems ---------------------------------------------------------
  std::int32_t GetExpItemCount(const std::string& code) const;
  std::int32_t GetExpAmount(const std::string& code) const;
  void SetExpItemCount(const std::string& code, std::int32_t count);
  void RemoveExpItemCount(const std::string& code, std::int32_t count);

  // --- currencies: int32 amounts into the 64-bit fields, asset row pushed ---------------------
  void AddNut(std::int32_t nut);
  void AddStar(std::int32_t star);
  void SpendStar(std::int32_t star);
  void AddMileage(std::int32_t mileage);
  void AddUpstone_KMD(std::int32_t amount);
  void AddUpstone_IMT(std::int32_t amount);
  void AddUpstone_288(std::int32_t amount);
  void AddUpstone_SVH(std::int32_t amount);
  /// Does nothing (kept for its callers' interface).
  void AddExp(std::int32_t exp);

  // --- cans --------------------------------------------------------------------------------------
  /// The one can spend of a stage start, retry or next (the caller has checked the balance):
  /// `user.can` -= `value`, counted for the adventurer quest. A spend that takes a full stock
  /// (canFull, or at least maxCan cans) below the maximum restarts the refill clock at this
  /// moment: canFull cleared, canUtcTime = DeviceTimePlus9(), the time file written; otherwise the
  /// stamp stays. True when the stock is now below the maximum (the refill clock runs). Nothing is
  /// saved or sent.
  bool SpendCan(std::int32_t value);

  // --- equipped copies refreshed from the inventory by id -------------------------------------
  void UpdateUserBodyEquipData();
  void UpdateUserWheelEquipData();
  void UpdateUserWeaponEquipData();
  void UpdateUserGeneralEquipData();
  void UpdateUserAllEquipData();
  void MakeAssembleFromDB();

  /// Writes `user` to the player file (in both modes) and copies it to the backup. False
  /// (logged) when the file could not be written; the old one is then unchanged. Refused while
  /// the start-up load has not filled the record (fillData false), so that an early save point
  /// cannot replace the player's file with an empty record.
  bool SaveUserData();

  // --- quest counters (memory only; daily and weekly slots capped at their quest's target) ----
  void AddWeaponUpCount();
  void AddBodyUpCount();
  void AddWheelUpCount();
  void AddToolUpCount();
  void AddGeneralUpCount();
  void AddSpendNutCount(std::int32_t nut);
  void AddSpendStarCount(std::int32_t star);
  void AddSummonsCount(std::int32_t count);
  void AddWatchAdCount();
  void AddAdventurerCount(std::int32_t count);
  void AddAttendanceCount();
  void AddEnemyKillCount(std::int32_t count);
  void AddBossKillCount(std::int32_t count);
  void AddTreasureGetCount(std::int32_t count);
  void AddStoneGetCount(std::int32_t count);
  void AddNutGetCount(std::int32_t count);
  /// Combat power and account level keep the highest value seen.
  void AddCombatPointCount(std::int32_t count);
  void AddPlayerLevelCount(std::int32_t level);
  void AddMapClearCount();
  void DailyMissionComplete();
  void WeeklyMissionComplete();

  // --- quest lists (server load) --------------------------------------------------------------
  /// An index outside the slots is logged and ignored.
  void AddDailyQuest(const MainQuestData& quest, std::int32_t index);
  void AddWeeklyQuest(const MainQuestData& quest, std::int32_t index);
  /// Appends to the list of its type; MissionComplete and None are not stored.
  void AddMainQuest(const MainQuestData& quest);
  void AddStageQuest(const StageQuest& quest);
  void AddChapterNormalQuest(const StageQuest& quest);
  void AddChapterHardQuest(const StageQuest& quest);
  void QuestAllCountCheck();
  /// Sorts each main-quest list by the number in the third "_" part of the key.
  void MainQuestSort();

  // --- stage records ----------------------------------------------------------------------
  /// key + "_" + type number + "_" + (dialogue key when not empty, else the number).
  static std::string StageRecordName(const StageData& data);
  void AddStageData(const std::string& key, EStageDataType type, std::int32_t num,
                    const std::string& dialKey);
  void AddStageDataInLoad(const std::string& key, EStageDataType type, std::int32_t num,
                          const std::string& dialKey);
  void SelectStageDataDivide(const std::string& key);

  // --- time stamps: each sets one field, then writes the time file -------------------------
  void SetTimeRecordCan(kx::DateTime time);
  void SetTimeRecordToken(kx::DateTime time);
  void SetTimeRecordAttendance(kx::DateTime time);
  void SetTimeRecordNeedPack(kx::DateTime time);
  void SetTimeRecordHurryPack(kx::DateTime time);
  void SetTimeRecordCanAds(kx::DateTime time);
  void SetTimeRecordStoneAds(kx::DateTime time);
  void SetTimeRecordWarhorn(kx::DateTime time);
  void SetTimeRecordDayQuest(kx::DateTime time);
  void SetTimeRecordWeekQuest(kx::DateTime time);
  /// 0 to 8 set reviewPopCheck1 to 9; the file is written for any number.
  void SetTimeRecordReviewValue(std::int32_t num);

  // --- hand-over values -------------------------------------------------------------------
  void SetCurrentPlayScene(const std::string& name);
  void SetVideoAdsState(bool set) { AdsVideoIsComplete = set; }

  // --- start-up load ------------------------------------------------------------------------
  /// The start-up load, run once by the title screen: server tables (server mode) or the local
  /// file, a new player on the first run, then the option and time files, the one-time repairs,
  /// fillData and the quest sort. Start it on the holder (StartRoutine on Core::STATE()) and wait
  /// for its handle, so that it cannot be cut off with the title. In local-save mode an
  /// unreadable player file is moved aside and the last good save (the backup) is loaded, or a
  /// new player set up; a missing player file with a backup beside it is restored the same way.
  /// loadNotice then tells the title screen what to show.
  kx::Routine MakePlayerInfo();
  /// Fills `user` with the new player's starter kit and sets newDataReady; writes no file.
  void FirstRunUserSetting();
  /// Server mode, first login: the kit, seeded into the server tables, then the player file.
  kx::Routine FirstRunUserSettingWithDB();

 private:
  const ResourceManager& Tables() const;
  bool LoggedIn() const { return serverSync_->IsLoggedIn(); }
  void AddPiecesByCode(std::vector<InvenItem>& list, ETableName table, const std::string& code,
                       std::int64_t id, std::int32_t parts, std::int32_t level);
  void RemoveById(std::vector<InvenItem>& list, ETableName table, std::int64_t id);
  void AddTicket(const std::string& stackCode, std::int64_t id, std::int32_t value);
  std::int32_t DailyTarget(int slot) const;
  std::int32_t WeeklyTarget(int slot) const;
  void SaveTimeRecord();
  /// Server mode, first login: the "QuestInfo_table" rows of one main-quest type.
  void InsertMainQuestRows(int type);

  /// Local-save branch of the start-up load: the file, its backup, or a new player.
  void LoadLocalPlayer();
  /// The tail of the start-up load (one frame): option and time files, repairs, fillData, sort.
  void LoadTail();
  void RepairQuestTimes();
  void RepairTokenAndToolLinks();
  void StartNewLocalPlayer();
  /// A damaged or missing player file: the backup, or a new player when it is unusable.
  void RestoreFromBackup(const std::string& problem);
  /// The player file and then (unless told not to) its backup from the same bytes; false
  /// (logged) when the player file was not written.
  bool WritePlayerFile(bool withBackup = true);

  std::unique_ptr<StateServerSync> serverSync_;
  std::unique_ptr<StateLoadScreen> loadScreen_;
  const ResourceManager* tables_ = nullptr;
  bool serverModeWithoutBoot_ = false;
};
