#pragma once
// The game-server client (Core::BM()): the service's start-up and token login, the sign-in
// methods, account reads, nicknames, server time and game logs; every per-player table (user
// state, assets, the seven inventories, stage records, assembly, collections, stage quests,
// quest entries and counters); the admin mailbox; the probability map and server draws.
//
// Server mode only: in local-save mode nothing is created or called and bmInit / bmLogIn stay
// false. In developer mode the table inserts, updates, deletes and loads return at once; the
// clearing operations, the single-flag reads and the collection load still make their calls.
//
// Every call is made on the main thread. Table, account, time, log, mail-receipt and draw calls
// return once their reply is read; the service init, sign-ins, guest login, nicknames and the
// post list answer through callbacks delivered between frames, which only set the flags, texts
// and lists below.
//
// Reads tell a true "no row" (the service's "404", or a successful reply without rows) from a
// failure: only "no row" counts as a first login or rebuilds quest rows. A server error is
// retried (kServerReadAttempts in all) and then reported in bmServerError / serverErrorText,
// which the title shows; the part of the record it was to fill is left as it was, nothing is
// wiped, and when it happens before the record is filled the holder's pushes stop for the run
// (IsSyncAllowed), so that a half-loaded record never overwrites the player's rows. Reads page
// through every row, never only the first 100.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/date_time.h"
#include "foundation/boot/kx_manager.h"
#include "foundation/records/inven_item.h"
#include "foundation/records/main_quest.h"
#include "foundation/records/main_quest_data.h"
#include "foundation/records/mecha_data.h"
#include "foundation/records/stage_data.h"
#include "foundation/records/stage_quest.h"
#include "foundation/records/user_data.h"
#include "services/game_server/param.h"
#include "services/game_server/where.h"
#include "services/online_services.h"
#include "services/reply.h"
#include "services/signin/social_login.h"
#include "state/receive_post_info.h"

class ResourceManager;
class StateManager;
class StateServerSync;

class BackEndManager final : public KxManager {
 public:
  using Json = nlohmann::ordered_json;

  /// Attempts of a read that meets server errors before the error is reported.
  static constexpr int kServerReadAttempts = 3;
  /// Rows asked for per page of a read.
  static constexpr int kPageLimit = 100;
  /// Localisation key of the title's message when the server keeps failing.
  static constexpr const char* kServerErrorKey = "Notice_ServerError";

  // --- fields, in their order ---------------------------------------------------------------
  /// The reply of the last game-services federation call (login or link).
  kx::svc::Reply gpgBro;
  /// The account's row id: the owner key "userIndate" of every row.
  std::string user_indate;
  std::string user_nickName;
  /// The guest id kept on the device.
  std::string user_id;
  std::string user_email;
  bool bmGetUserIndate = false;
  /// The service's init attempt has ended (answered).
  bool waitingForAsynInit = false;
  bool bmInit = false;
  bool bmLogIn = false;
  bool bmLoginStepEnd = false;
  /// The account had no user-state row when isFirstLogin() looked.
  bool bmFirstLongIn = false;
  /// Status code of the last failed nickname creation; "" after a success.
  std::string errCode;
  bool nickCallback = false;
  std::vector<ReceivePostInfo> receivePostInfos_Admin;
  /// Probability-table name -> selected file id.
  std::unordered_map<std::string, std::string> dicGachaTable;
  std::vector<std::string> gachaList;
  bool isGachaProcessing = false;
  bool isGachaListReady = true;
  std::int32_t waitingCount = 0;
  std::string assembleIndate;

  // --- added state ----------------------------------------------------------------------------
  /// How many times the service init was asked for (the first ask and every retry).
  int serverInitAttempts = 0;
  /// The last init attempt was answered with a failure (start-up tells the player at once).
  bool serverInitFailed = false;
  /// A read kept failing on the server's side (after its retries): the title tells the player.
  bool bmServerError = false;
  /// What the title shows while bmServerError is set.
  std::string serverErrorText;
  /// The last draw failed (a failed call, an unknown table): the draw cycle is closed with an
  /// empty list, isGachaListReady stays false; the shop reports it and charges nothing.
  bool isGachaFailed = false;
  /// Collection codes whose "Collection_table" row the server did not confirm, in the order
  /// they failed; RetryPendingCollections sends them again. Never holds a stored code.
  std::vector<std::string> pendingCollections;

  BackEndManager();
  ~BackEndManager() override;

  // --- collaborators --------------------------------------------------------------------------
  /// The services used; the init creates them (in the data folder, or by the factory) in server
  /// mode when none were set.
  void SetServices(std::unique_ptr<OnlineServices> services);
  OnlineServices* services() const { return services_.get(); }
  /// Hands the services over (to the next run's manager in tests); this manager has none then.
  std::unique_ptr<OnlineServices> ReleaseServices() { return std::move(services_); }
  /// How the init makes its services (tests); empty: OnlineServicesOptions::InDataFolder().
  static void SetServicesFactory(std::function<std::unique_ptr<OnlineServices>()> factory);
  /// The player-state holder the loads fill; null: Core::STATE().
  void UseState(StateManager* state) { state_ = state; }
  /// The data tables the rebuilds and reward checks read; null: Core::RSS().
  void UseTables(const ResourceManager* tables) { tables_ = tables; }
  /// The holder's side of this client (StateManager::SetServerSync). It reaches this manager
  /// through a handle, so it goes quiet when the manager is destroyed.
  std::unique_ptr<StateServerSync> MakeStateSync();
  /// The holder may push rows: logged in, and no read of the start-up load (before the record
  /// is filled) failed on the server's side, so a half-loaded record is never sent.
  bool IsSyncAllowed() const { return bmLogIn && !startUpReadFailed_; }
  /// A user-state row exists whose first-login setup never finished ("firstSetDataFinish"
  /// false): the start-up load sets the player up again, as on a first login.
  bool IsSetupUnfinished() const { return setupUnfinished_; }

  // --- start-up --------------------------------------------------------------------------------
  kx::Routine InitManager() override;
  kx::Routine ManagerInitProcessing() override;
  /// Asks the service to initialise; its answer sets bmInit and runs LoginWithToken.
  void StartServerInit();
  /// Start-up's retry after the service did not report its init in time.
  void RetryServerInit() { StartServerInit(); }
  void LoginWithToken();
  void GetUserInDate();
  void GetUserNickName();
  void GetUserEmail();

  // --- sign-in --------------------------------------------------------------------------------
  void GPGSInit();
  void GPGSLogin();
  /// The signed-in player's id token; "" when not signed in.
  std::string GetTokens();
  void FaceBookInit();
  void InitCallback();
  void FacebookLogin();
  void AuthCallback(const kx::svc::SocialLoginResult& result);
  /// The social client covers the game (false) or shows it again (true).
  void OnHideGame(bool shown);
  void GuestLogin();
  void ChangeToFederationGoogle();
  void ChangeToFederationFaceBook();
  void ChangeToFederationApple() {}
  void GPGSLoginForGuest();
  void FaceBookInitForGuest();
  void InitCallbackForGuest();
  void FacebookLoginForGuest();
  void AuthCallbackForGuest(const kx::svc::SocialLoginResult& result);

  // --- nickname, time, logs ---------------------------------------------------------------
  void CreateNickName(const std::string& nick);
  void UpdateNickName(const std::string& nick);
  /// The server's "utcTime" moved to the game's time basis (UTC + 9 hours, the basis of the
  /// device clock the holder falls back to), so stamps from either compare correctly; nullopt
  /// when the query failed.
  std::optional<kx::DateTime> TryGetBackendServerTime();
  /// As above; when the query fails, the device's UTC time + 9 hours (logged).
  kx::DateTime GetBackendServerTime();
  std::string GetBackendServerVersion();
  std::string GetBackendServerVersionType();
  /// "serverStatus", or -1 when the query failed.
  int GetBackendServerStatus();
  /// One game log of type `logType` with the field `paramType` = `value`; sent only while the
  /// boot object's usingLog is on and the player is logged in.
  void InsertGameLog(const std::string& logType, const std::string& paramType,
                     const std::string& value);

  // --- user state ---------------------------------------------------------------------------
  void InsertUserState_Init();
  void LoadUserState();
  void UpdatetUserState(const std::string& key, bool value);
  void UpdatetUserState(const std::string& key, const std::vector<bool>& values);
  bool hasNickName();
  bool isDataSetFinish();
  /// True only when the account truly has no user-state row; a failed read is not a first
  /// login (it is reported). Also stored in bmFirstLongIn.
  bool isFirstLogin();
  bool isFirstInAppPurchase();

  // --- assets, items, stage records ---------------------------------------------------------
  void InsertUserAsset(const UserData& user);
  void LoadUserAsset();
  void UpdateUserAsset(const UserData& user);
  void InsertItem(const std::string& tableName, const InvenItem& item);
  void LoadItem(const std::string& tableName, int type);
  void UpdateItem(const std::string& tableName, const InvenItem& item);
  void DeleteItem(const std::string& tableName, const InvenItem& item);
  /// Runs `sends` with every row it sends in one server transaction (plainly when not online).
  void SendRowsTogether(const std::function<void()>& sends);
  void InsertStageDataInfo(const std::string& tableName, const StageData& data);
  void LoadStageDataInfo();
  void UpdateStageDataInfo(const StageData& data);

  // --- assembly, collections, private tables ------------------------------------------------
  void InsertAssembleData(const MechaData& data);
  void LoadAssembleData();
  void UpdataeAssembleData(const MechaData& data);
  /// Stores `code` as one "Collection_table" row. True when the server confirmed the row (and
  /// in developer mode, which stores no rows); otherwise the code waits in pendingCollections.
  bool InsertCollections(const std::string& code);
  /// Sends every pending collection code once more; the confirmed ones leave the set.
  void RetryPendingCollections();
  void LoadCollections();
  void LoadCollectionsPaging(const std::string& key);
  void InsertUserPostState(const std::string& id);
  void LoadUserPostState();
  void UpdateUserPostState(const std::string&) {}
  /// Deletes every row of the player in a schema table / a private table.
  void InitSchemaTable(const std::string& tableName);
  void InitTable(const std::string& tableName);

  // --- stage quests and quests ----------------------------------------------------------------
  void InsertChapterNormalInfo(const StageQuest& quest);
  void InsertChapterHardInfo(const StageQuest& quest);
  void InsertStageInfo(const StageQuest& quest);
  void LoadChapterNormalInfo();
  void LoadChapterHardInfo();
  void LoadStageInfo();
  void UpdateChapterNormalInfo(const StageQuest& quest);
  void UpdateChapterHardInfo(const StageQuest& quest);
  void UpdateStageInfo(const StageQuest& quest);
  void InsertQuestInfo(const MainQuestData& data, int intervalType, int listIndex);
  void LoadDailyQuestInfo();
  void LoadWeeklyQuestInfo();
  void LoadMainQuestInfo(int questType);
  void MainQuestErrorSync(int questType);
  /// The EQuestType member name for 0 to 18, "" otherwise.
  static std::string MainQuestTypeReturn(int questType);
  void UpdateQuestInfo(const MainQuestData& data, int intervalType, int listIndex);
  void UpdateQuestData(const MainQuestData& data);
  void InsertQuestData(const MainQuestData& data);
  void InsertQuestCount(const MainQuest& quest);
  void LoadQuestCount();
  void UpdateQuestCount(const MainQuest& quest);

  // --- mail ---------------------------------------------------------------------------------
  void GetPostListV2();
  /// Rebuilds receivePostInfos_Admin from a post-list reply. A reward whose code names no row
  /// of the item tables is left out (logged): it can never be granted.
  void SavePosts(const kx::svc::Reply& post);
  /// Tells the service that post `id` was taken. True only when the service confirms this
  /// receipt: grant the post's rewards only then. A post taken before, an unknown post or a
  /// failed call give false. A confirmed or already-taken post leaves receivePostInfos_Admin.
  bool ReceiveAdminPostV2(const std::string& id);
  void ReceiveAdminPostAllV2();
  /// True when `reward` names a row of the item tables that the mail page can grant.
  bool IsGrantableReward(const PostRewardItem& reward) const;
  /// The rule behind IsGrantableReward, for one code against loaded tables (the operator tool
  /// checks its posts with it).
  static bool IsGrantableCode(const ResourceManager& rss, const std::string& code);

  // --- probability tables and draws ---------------------------------------------------------
  void GetGachaTableList();
  void AddGachaTableList(const kx::svc::Reply& bro);
  /// The file id of a probability-table name; "" (logged) for a name the card list lacked.
  std::string GetDicGachaTable(const std::string& name) const;
  /// Starts a draw of `count` codes from file `field` (ignored while one is under way). True
  /// when gachaList holds every code; false when the draw failed: then isGachaFailed is set,
  /// gachaList is empty and the cycle is closed (isGachaProcessing false).
  bool GetProbablityGachaItem(const std::string& field, int count);
  /// One multiple draw appended to gachaList; false when it failed.
  bool GetProbablityGachaItemMulti(const std::string& field, int count);
  void ReadyToGacha();

 protected:
  void Update() override;
  /// The draw's ready check, once per physics step.
  void FixedUpdate() override;

 private:
  void InitSocialLogin(std::function<void(BackEndManager&)> onInit);
  /// True when the social client is initialised (and now active).
  bool ActivateSocialLogin();
  void LogInSocial(std::function<void(BackEndManager&, const kx::svc::SocialLoginResult&)> onAuth);
  enum class ReadOutcome { Rows, NoRow, Failed };
  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Failed;
    std::vector<Json> rows;
  };

  kx::svc::GameServer* Server() const;
  StateManager* State() const;
  const ResourceManager* Tables() const;
  bool IsDev() const;
  bool LinkDataBase() const;
  bool UsingLog() const;
  kx::svc::Where Owner() const;

  /// Every page of a schema read (or only the first `maxRows` rows when > 0), each page
  /// retried on server errors.
  ReadResult ReadSchema(const std::string& table, const kx::svc::Where& where, int maxRows = 0);
  ReadResult ReadPrivate(const std::string& table);
  /// One call retried while it answers with a server error; reports the last one.
  kx::svc::Reply WithRetries(const std::string& what, const std::function<kx::svc::Reply()>& call);
  void ReportServerError(const std::string& what, const kx::svc::Reply& reply);
  /// The user-state row (also notes whether its setup finished); nullopt with the outcome.
  ReadResult ReadUserStateRow();

  void LoadStageQuests(const std::string& table, int kind);
  void LoadIntervalQuests(int intervalType);
  void RebuildIntervalQuests(int intervalType);
  void DeleteRowsById(const std::string& table, const std::vector<Json>& rows);
  void FinishLoginStep(bool loggedIn);
  void ConnectState();

  std::unique_ptr<OnlineServices> services_;
  StateManager* state_ = nullptr;
  const ResourceManager* tables_ = nullptr;
  bool setupUnfinished_ = false;
  bool startUpReadFailed_ = false;
  bool stateConnected_ = false;
};
