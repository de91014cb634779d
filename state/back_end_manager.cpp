/*
 * Connects the player to the game server: start-up, sign-in, nicknames, server time and paged
 * table reads. InitManager installs the boot links and starts the init; a good answer sets bmInit
 * and runs LoginWithToken, which reads the account. The other sign-in flows report through bmLogIn
 * and, outside guest linking, bmLoginStepEnd. Callbacks hold a Ref to the manager and do nothing
 * once it is gone. Table reads run through WithRetries, which repeats server errors and blocks the
 * holder's pushes when they persist before the player's record is filled.
 */
#include "state/back_end_manager.h"

#include <functional>

#include <algorithm>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "foundation/boot/boot_links.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/player_text.h"
#include "services/server_value.h"
#include "state/back_end_state_sync.h"
#include "state/state_manager.h"

KX_COMPONENT(BackEndManager);

namespace {

using kx::svc::Reply;

// The game's clock runs on Korean time: the device clock is read as UTC + 9 hours, and the
// server's UTC time is moved onto the same basis.
constexpr double kGameTimeOffsetHours = 9.0;

// A function-local static belongs to no manager, so a factory set before the manager exists still
// applies to it, and to the managers after it.
std::function<std::unique_ptr<OnlineServices>()>& Factory() {
  static std::function<std::unique_ptr<OnlineServices>()> factory;
  return factory;
}

}  // namespace

BackEndManager::BackEndManager() = default;
BackEndManager::~BackEndManager() = default;

// --- collaborators --------------------------------------------------------------------------

void BackEndManager::SetServices(std::unique_ptr<OnlineServices> services) {
  services_ = std::move(services);
}

void BackEndManager::SetServicesFactory(std::function<std::unique_ptr<OnlineServices>()> factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<StateServerSync> BackEndManager::MakeStateSync() {
  return std::make_unique<BackEndStateSync>(kx::Ref<BackEndManager>(this));
}

kx::svc::GameServer* BackEndManager::Server() const {
  return services_ ? &services_->Server() : nullptr;
}

// Looked up anew on each call, so a holder that appears in Core later is found without further
// wiring.
StateManager* BackEndManager::State() const {
  return state_ != nullptr ? state_ : Core::STATE();
}

const ResourceManager* BackEndManager::Tables() const {
  return tables_ != nullptr ? tables_ : Core::RSS();
}

// False while there is no GameEngine, and so are the two checks below. ConnectState then sees no
// database link and leaves the holder unconnected until a later frame.
bool BackEndManager::IsDev() const {
  const GameEngine* engine = GameEngine::instance.Get();
  return engine != nullptr && engine->isDev;
}

bool BackEndManager::LinkDataBase() const {
  const GameEngine* engine = GameEngine::instance.Get();
  return engine != nullptr && engine->linkDataBase;
}

bool BackEndManager::UsingLog() const {
  const GameEngine* engine = GameEngine::instance.Get();
  return engine != nullptr && engine->usingLog;
}

// Call it after GetUserInDate has filled user_indate, because the filter takes whatever the field
// holds at that moment.
kx::svc::Where BackEndManager::Owner() const {
  kx::svc::Where where;
  where.Equal("userIndate", user_indate);
  return where;
}

void BackEndManager::Update() {
  // Tried every frame until it succeeds once. In local-save and developer mode the flag stays
  // false, and each frame repeats just the mode check.
  if (!stateConnected_) ConnectState();
}

void BackEndManager::ConnectState() {
  // The holder may come after this service in Core's list, so it is connected once it exists.
  if (!LinkDataBase() || IsDev()) return;
  StateManager* state = State();
  if (state == nullptr) return;
  state->SetServerSync(MakeStateSync());
  stateConnected_ = true;
}

// --- start-up --------------------------------------------------------------------------------

namespace {

// Start-up waits for the service's init through these links (it may not include this layer).
class GameServerBootLinks final : public BootLinks {
 public:
  explicit GameServerBootLinks(BackEndManager* bm) : bm_(bm) {}
  std::optional<GameServerInit> GameServer() override {
    const BackEndManager* bm = bm_.Get();
    // The links hold a handle because they can outlive the manager; with it gone there is no state
    // to report, and a retry is dropped in the same way.
    if (bm == nullptr) return std::nullopt;
    return GameServerInit{bm->name(), bm->bmInit, bm->serverInitFailed};
  }
  void RetryGameServer() override {
    if (BackEndManager* bm = bm_.Get()) bm->RetryServerInit();
  }

 private:
  kx::Ref<BackEndManager> bm_;
};

}  // namespace

kx::Routine BackEndManager::InitManager() {
  // Installed before the init is sent, so start-up can already follow the attempt and ask for a
  // retry.
  BootLinks::Install(std::make_unique<GameServerBootLinks>(this));
  waitingForAsynInit = false;
  // The init does not wait for the service's answer: Core waits for bmInit, telling the player
  // and offering a retry (RetryServerInit) when the answer is slow.
  ConnectState();
  // In local-save or developer mode no init is sent. The attempt then counts as ended at once,
  // while bmInit stays false.
  if (LinkDataBase() && !IsDev())
    StartServerInit();
  else
    waitingForAsynInit = true;
  co_await KxManager::InitManager();
}

kx::Routine BackEndManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

// Serves the first attempt and every retry. Services that were set earlier or made by an earlier
// attempt are kept, so a retry asks the same service again.
void BackEndManager::StartServerInit() {
  ++serverInitAttempts;
  if (!services_) {
    services_ = Factory() ? Factory()()
                          : std::make_unique<OnlineServices>(OnlineServicesOptions::InDataFolder());
  }
  // Both flags are cleared before the call; otherwise the failure of the previous attempt would be
  // taken for the answer to this one.
  waitingForAsynInit = false;
  serverInitFailed = false;
  kx::Ref<BackEndManager> self(this);
  services_->Server().Initialize([self](const Reply& reply) {
    BackEndManager* bm = self.Get();
    // When two attempts are open, the first success wins and the other answer is dropped, so the
    // token login does not run twice.
    if (bm == nullptr || bm->bmInit) return;  // a late answer to an earlier attempt
    // A success status alone is not enough: the server must also report itself as initialised, or
    // the attempt is treated as failed.
    if (reply.IsSuccess() && bm->Server()->IsInitialized()) {
      kx::Debug::Log("Backend Init");
      bm->bmInit = true;
      // waitingForAsynInit is set at the end of LoginWithToken, so a successful attempt counts as
      // ended only after the login and the account reads are through.
      bm->LoginWithToken();
    } else {
      reply.Log("Backend Init failed", kx::Debug::Level::Warning);
      bm->bmInit = false;
      bm->serverInitFailed = true;
      bm->waitingForAsynInit = true;
    }
  });
}

// A refused token login is no error here: bmLogIn stays false without a report, and the player can
// still use one of the sign-in methods. A missing service takes the same path through a made-up
// failure reply.
void BackEndManager::LoginWithToken() {
  kx::svc::GameServer* server = Server();
  const Reply reply = server != nullptr ? server->Accounts().LoginWithToken()
                                        : Reply::Fail(kx::svc::status::kNotLoggedIn, "no service");
  if (reply.IsSuccess()) {
    bmLogIn = true;
    // Read before the other account data, because user_indate is the owner key of the player's
    // rows.
    GetUserInDate();
    if (hasNickName()) GetUserNickName();
    GetUserEmail();
  } else {
    bmLogIn = false;
  }
  waitingForAsynInit = true;
}

void BackEndManager::GetUserInDate() {
  kx::svc::GameServer* server = Server();
  const Reply reply =
      server != nullptr
          ? WithRetries("GetUserInDate", [server] { return server->Accounts().GetUserInfo(); })
          : Reply::Fail(kx::svc::status::kNotLoggedIn, "no service");
  // The value sits at "row", then "inDate". If either is missing or the value is not a text,
  // bmGetUserIndate turns false and user_indate keeps its earlier content.
  const Json* row = reply.IsSuccess() ? ServerValue::Column(reply.Body(), "row") : nullptr;
  const Json* inDate = row != nullptr ? ServerValue::Column(*row, "inDate") : nullptr;
  if (inDate != nullptr && inDate->is_string()) {
    user_indate = inDate->get<std::string>();
    bmGetUserIndate = true;
    user_id = server->Accounts().GetGuestId();
  } else {
    bmGetUserIndate = false;
  }
}

void BackEndManager::GetUserNickName() {
  kx::svc::GameServer* server = Server();
  const Reply reply = server != nullptr ? server->Accounts().GetUserInfo()
                                        : Reply::Fail(kx::svc::status::kNotLoggedIn, "no service");
  const Json* row = reply.IsSuccess() ? ServerValue::Column(reply.Body(), "row") : nullptr;
  const Json* nick = row != nullptr ? ServerValue::Column(*row, "nickname") : nullptr;
  // A failed read or a missing name gives "error0", which goes into the player's record as well.
  // LoginWithToken therefore calls this only when hasNickName() is true.
  user_nickName = nick != nullptr && nick->is_string() ? nick->get<std::string>() : "error0";
  if (StateManager* state = State()) state->user.accountName = user_nickName;
}

void BackEndManager::GetUserEmail() {
  kx::svc::GameServer* server = Server();
  const Reply reply = server != nullptr ? server->Accounts().GetUserInfo()
                                        : Reply::Fail(kx::svc::status::kNotLoggedIn, "no service");
  // A failed read empties user_email, while a successful reply without a text address leaves the
  // earlier value.
  if (!reply.IsSuccess()) {
    user_email.clear();
    return;
  }
  const Json* row = ServerValue::Column(reply.Body(), "row");
  if (row != nullptr && Reply::JsonContains(*row, "emailForFindPassword")) {
    const Json& email = (*row)["emailForFindPassword"];
    if (email.is_string()) user_email = email.get<std::string>();
  }
}

// --- sign-in --------------------------------------------------------------------------------

void BackEndManager::GPGSInit() {
  if (!services_) return;
  kx::svc::GameServicesSignIn& signIn = services_->SignIn();
  signIn.Configure(true, true, false);
  signIn.Initialize();
  signIn.SetDebugLog(false);
  signIn.Activate();
}

void BackEndManager::GPGSLogin() {
  if (!services_) {
    // The step is marked as ended even without services, so that code watching bmLoginStepEnd can
    // move on.
    bmLoginStepEnd = true;
    return;
  }
  kx::svc::GameServicesSignIn& signIn = services_->SignIn();
  // A player who is already authenticated goes straight to the federation login; otherwise the
  // same login runs from the Authenticate callback.
  if (signIn.IsAuthenticated()) {
    gpgBro = services_->Server().Accounts().FederationLogin(
        GetTokens(), kx::svc::Federation::GameServices, "gpgs");
    if (gpgBro.IsSuccess()) {
      kx::Debug::Log("1 GPGS 로그인 성공");
      bmLogIn = true;
    }
  } else {
    kx::Ref<BackEndManager> self(this);
    signIn.Authenticate([self](bool success) {
      BackEndManager* bm = self.Get();
      // The services are checked again because ReleaseServices may have taken them away while the
      // player was signing in.
      if (bm == nullptr || !bm->services_) return;
      if (!success) {
        kx::Debug::Log("Login failed for some reason");
        kx::Debug::LogError("GPGS 로그인 실패");
        return;
      }
      bm->gpgBro = bm->services_->Server().Accounts().FederationLogin(
          bm->GetTokens(), kx::svc::Federation::GameServices, "gpgs");
      if (bm->gpgBro.IsSuccess()) {
        kx::Debug::Log("2 GPGS 로그인 성공");
        bm->bmLogIn = true;
      }
    });
  }
  bmLoginStepEnd = true;
}

std::string BackEndManager::GetTokens() {
  if (services_ && services_->SignIn().IsAuthenticated()) return services_->SignIn().GetIdToken();
  kx::Debug::Log("GetTokens: the player is not signed in to game services");
  return {};
}

// The social login's start and sign-in are shared by the plain and the guest-linking flows; only
// what follows differs.
void BackEndManager::InitSocialLogin(std::function<void(BackEndManager&)> onInit) {
  if (!services_) return;
  kx::svc::SocialLogin& social = services_->Social();
  // A client that is already initialised is only activated: onInit does not run, so no login
  // dialog follows from this call.
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  kx::Ref<BackEndManager> self(this);
  social.Init(
      [self, onInit = std::move(onInit)] {
        if (BackEndManager* bm = self.Get()) onInit(*bm);
      },
      [self](bool shown) {
        if (BackEndManager* bm = self.Get()) bm->OnHideGame(shown);
      });
}

bool BackEndManager::ActivateSocialLogin() {
  if (!services_) return false;
  kx::svc::SocialLogin& social = services_->Social();
  // The init callback alone does not prove that the client is ready. A false result here keeps
  // InitCallback and its guest counterpart from starting a login.
  if (!social.IsInitialized()) {
    kx::Debug::Log("Failed to initialise the social login client");
    return false;
  }
  social.ActivateApp();
  return true;
}

void BackEndManager::LogInSocial(
    std::function<void(BackEndManager&, const kx::svc::SocialLoginResult&)> onAuth) {
  if (!services_) return;
  kx::Ref<BackEndManager> self(this);
  services_->Social().LogInWithReadPermissions(
      {"public_profile", "email"},
      [self, onAuth = std::move(onAuth)](const kx::svc::SocialLoginResult& result) {
        if (BackEndManager* bm = self.Get()) onAuth(*bm, result);
      });
}

// The chain is FaceBookInit, InitCallback, FacebookLogin, AuthCallback. The ForGuest methods
// follow the same steps but end in ChangeToFederation, which links the current account, where this
// chain ends in FederationLogin.
void BackEndManager::FaceBookInit() {
  InitSocialLogin([](BackEndManager& bm) { bm.InitCallback(); });
}

void BackEndManager::InitCallback() {
  if (ActivateSocialLogin()) FacebookLogin();
}

void BackEndManager::FacebookLogin() {
  LogInSocial([](BackEndManager& bm, const kx::svc::SocialLoginResult& result) {
    bm.AuthCallback(result);
  });
}

// The result passed in is not used; the client's own IsLoggedIn decides between login and cancel.
void BackEndManager::AuthCallback(const kx::svc::SocialLoginResult&) {
  if (!services_) return;
  kx::svc::SocialLogin& social = services_->Social();
  if (social.IsLoggedIn()) {
    const Reply reply = services_->Server().Accounts().FederationLogin(social.AccessTokenText(),
                                                                       kx::svc::Federation::Social);
    if (reply.IsSuccess()) bmLogIn = true;
  } else {
    kx::Debug::Log("User cancelled login");
  }
  // Reached after a login, a refusal and a cancel alike, so the step ends in all three cases;
  // bmLogIn tells whether the player got in.
  bmLoginStepEnd = true;
}

void BackEndManager::OnHideGame(bool shown) {
  // A scale of 0 stops scaled game time while the game is covered. Showing it again sets 1,
  // whatever scale was in force before.
  kx::Time::SetTimeScale(shown ? 1.0f : 0.0f);
}

void BackEndManager::GuestLogin() {
  if (IsDev() || !services_) return;
  kx::Ref<BackEndManager> self(this);
  services_->Server().Accounts().GuestLogin([self](const Reply& reply) {
    BackEndManager* bm = self.Get();
    if (bm == nullptr) return;
    if (reply.IsSuccess()) bm->bmLogIn = true;
    kx::Debug::Log(reply.Message());
    // Set after bmLogIn, so whoever sees the step end finds the result already in place, on
    // failure too.
    bm->bmLoginStepEnd = true;
  });
}

void BackEndManager::ChangeToFederationGoogle() {
  GPGSLoginForGuest();
}

void BackEndManager::ChangeToFederationFaceBook() {
  FaceBookInitForGuest();
}

// Links the guest's account to game services. The outcome is kept in gpgBro alone; bmLogIn and
// bmLoginStepEnd are left as they are.
void BackEndManager::GPGSLoginForGuest() {
  if (!services_) return;
  kx::svc::GameServicesSignIn& signIn = services_->SignIn();
  if (signIn.IsAuthenticated()) {
    gpgBro = services_->Server().Accounts().ChangeToFederation(GetTokens(),
                                                               kx::svc::Federation::GameServices);
    return;
  }
  kx::Ref<BackEndManager> self(this);
  signIn.Authenticate([self](bool success) {
    BackEndManager* bm = self.Get();
    if (bm == nullptr || !bm->services_ || !success) return;
    bm->gpgBro = bm->services_->Server().Accounts().ChangeToFederation(
        bm->GetTokens(), kx::svc::Federation::GameServices);
  });
}

void BackEndManager::FaceBookInitForGuest() {
  InitSocialLogin([](BackEndManager& bm) { bm.InitCallbackForGuest(); });
}

void BackEndManager::InitCallbackForGuest() {
  if (ActivateSocialLogin()) FacebookLoginForGuest();
}

void BackEndManager::FacebookLoginForGuest() {
  LogInSocial([](BackEndManager& bm, const kx::svc::SocialLoginResult& result) {
    bm.AuthCallbackForGuest(result);
  });
}

void BackEndManager::AuthCallbackForGuest(const kx::svc::SocialLoginResult&) {
  if (!services_) return;
  kx::svc::SocialLogin& social = services_->Social();
  if (social.IsLoggedIn())
    services_->Server().Accounts().ChangeToFederation(social.AccessTokenText(),
                                                      kx::svc::Federation::Social);
  else
    kx::Debug::Log("User cancelled login");
}

// --- nickname, time, logs ---------------------------------------------------------------

void BackEndManager::CreateNickName(const std::string& nick) {
  if (IsDev() || !services_) return;
  kx::Ref<BackEndManager> self(this);
  // nick is captured by value, because the answer arrives after this call has returned and the
  // caller's string may be gone.
  services_->Server().Accounts().CreateNickname(nick, [self, nick](const Reply& reply) {
    BackEndManager* bm = self.Get();
    if (bm == nullptr) return;
    // errCode is cleared first and nickCallback set last, so once nickCallback is true, errCode
    // and user_nickName belong to this answer.
    bm->errCode.clear();
    if (reply.IsSuccess()) {
      bm->user_nickName = nick;
      if (StateManager* state = bm->State()) state->user.accountName = nick;
    } else {
      bm->errCode = reply.StatusCode();
      // Only a server error raises the title's message; a name the service refuses shows up in
      // errCode alone.
      if (reply.IsServerError()) bm->ReportServerError("CreateNickName", reply);
    }
    bm->nickCallback = true;
  });
}

void BackEndManager::UpdateNickName(const std::string& nick) {
  if (IsDev() || !services_) return;
  kx::Ref<BackEndManager> self(this);
  services_->Server().Accounts().UpdateNickname(nick, [self, nick](const Reply& reply) {
    BackEndManager* bm = self.Get();
    // A failed rename keeps the old name and, unlike CreateNickName, touches neither errCode nor
    // nickCallback.
    if (bm == nullptr || !reply.IsSuccess()) return;
    bm->user_nickName = nick;
    if (StateManager* state = bm->State()) state->user.accountName = nick;
  });
}

std::optional<kx::DateTime> BackEndManager::TryGetBackendServerTime() {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return std::nullopt;
  const Reply reply = server->GetServerTime();
  if (!reply.IsSuccess()) return std::nullopt;
  const Json* text = ServerValue::Column(reply.Body(), "utcTime");
  if (text == nullptr || !text->is_string()) return std::nullopt;
  // A text that cannot be parsed counts as a failed query. As an example of the shift below, 20:00
  // UTC comes out as 05:00 on the following day.
  const std::optional<kx::DateTime> utc = kx::DateTime::Parse(text->get<std::string>());
  if (!utc) return std::nullopt;
  // Parse gives UTC (kind Utc); the device side is UTC + 9 hours with kind Utc as well.
  return utc->ToUniversalTime().AddHours(kGameTimeOffsetHours);
}

kx::DateTime BackEndManager::GetBackendServerTime() {
  if (const auto time = TryGetBackendServerTime()) return *time;
  kx::Debug::LogWarning("GetBackendServerTime: no server time; using the device's clock");
  return StateManager::DeviceTimePlus9();
}

std::string BackEndManager::GetBackendServerVersion() {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return {};
  const Reply reply = server->GetLatestVersion();
  // Anything but a text in "version" gives "". GetBackendServerVersionType sends the same query
  // again and reads "type" by the same rule, so using both costs two requests.
  const Json* v = ServerValue::Column(reply.Body(), "version");
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

std::string BackEndManager::GetBackendServerVersionType() {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return {};
  const Reply reply = server->GetLatestVersion();
  const Json* v = ServerValue::Column(reply.Body(), "type");
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

int BackEndManager::GetBackendServerStatus() {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return -1;
  const Reply reply = server->GetServerStatus();
  const Json* v = ServerValue::Column(reply.Body(), "serverStatus");
  if (v == nullptr || !v->is_string()) return -1;
  // The status arrives as text: "0" becomes 0, while a text that is not a number gives -1, the
  // same as no service or a missing field.
  const auto n = ServerValue::ParseInt64(v->get<std::string>());
  return n ? static_cast<int>(*n) : -1;
}

void BackEndManager::InsertGameLog(const std::string& logType, const std::string& paramType,
                                   const std::string& value) {
  kx::svc::GameServer* server = Server();
  if (!UsingLog() || !bmLogIn || server == nullptr) return;
  kx::svc::Param param;
  param.Add(paramType, value);
  const Reply reply = server->InsertLog(logType, param);
  // The outcome is only logged: a lost game log is not sent again and does not set bmServerError.
  reply.Log("InsertGameLog");
}

// --- reads ----------------------------------------------------------------------------------

Reply BackEndManager::WithRetries(const std::string& what, const std::function<Reply()>& call) {
  Reply reply;
  // Up to three calls follow each other without a pause. The first answer that is not a server
  // error is returned, so "no row" and refusals are not repeated and the caller must still check
  // for them.
  for (int attempt = 0; attempt < kServerReadAttempts; ++attempt) {
    reply = call();
    if (!reply.IsServerError()) return reply;
  }
  ReportServerError(what, reply);
  const StateManager* state = State();
  // Before the record is filled, a lost read leaves a gap in it, so IsSyncAllowed must turn false
  // or the gap could be pushed over the player's rows. No holder counts as not filled. After the
  // fill the error is only reported.
  if (state == nullptr || !state->user.fillData) startUpReadFailed_ = true;
  return reply;
}

void BackEndManager::ReportServerError(const std::string& what, const Reply& reply) {
  reply.Log(what + ": server error", kx::Debug::Level::Error);
  bmServerError = true;
  serverErrorText = PlayerText(kServerErrorKey);
}

BackEndManager::ReadResult BackEndManager::ReadSchema(const std::string& table,
                                                      const kx::svc::Where& where, int maxRows) {
  ReadResult result;
  kx::svc::GameServer* server = Server();
  // A ReadResult starts as Failed, so a missing server is never mistaken for "no row", which would
  // look like a first login.
  if (server == nullptr) return result;
  std::string firstKey;
  while (true) {
    // The last page asks only for what is still wanted: with maxRows 150 the first page asks for
    // 100 rows and the second for min(100, 150 - 100) = 50.
    const int limit = maxRows > 0
                          ? std::min(kPageLimit, maxRows - static_cast<int>(result.rows.size()))
                          : kPageLimit;
    const Reply reply = WithRetries(
        table + " read", [&] { return server->Tables().Get(table, where, limit, firstKey); });
    if (!reply.IsSuccess()) {
      // kNoRow on the first page means that the table holds nothing for this filter; after rows
      // have come in, it only marks the end of the paging.
      if (reply.StatusCode() == kx::svc::status::kNoRow && result.rows.empty()) {
        result.outcome = ReadOutcome::NoRow;
      } else if (reply.StatusCode() == kx::svc::status::kNoRow) {
        break;  // the last page ran out
      } else {
        // Server errors were already logged by WithRetries, so only other failures are logged
        // here.
        if (!reply.IsServerError()) reply.Log(table + " read", kx::Debug::Level::Warning);
        result.outcome = ReadOutcome::Failed;
        // Rows from earlier pages are thrown away, so a caller never takes part of a table for the
        // whole.
        result.rows.clear();
      }
      return result;
    }
    const Json* rows = ServerValue::Column(reply.Body(), "rows");
    if (rows != nullptr && rows->is_array())
      for (const Json& row : *rows) result.rows.push_back(row);
    const auto next = reply.FirstKey();
    // Without a next key this was the last page. The row check must also stop the loop, because
    // another round would ask for a page of 0 rows.
    if (!next || (maxRows > 0 && static_cast<int>(result.rows.size()) >= maxRows)) break;
    firstKey = *next;
  }
  result.outcome = result.rows.empty() ? ReadOutcome::NoRow : ReadOutcome::Rows;
  return result;
}

// Pages like ReadSchema, but without a filter or a row limit.
BackEndManager::ReadResult BackEndManager::ReadPrivate(const std::string& table) {
  ReadResult result;
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return result;
  std::string firstKey;
  while (true) {
    const Reply reply = WithRetries(
        table + " read", [&] { return server->Tables().GetPrivate(table, kPageLimit, firstKey); });
    if (!reply.IsSuccess()) {
      // One break covers both cases of kNoRow, because the outcome set after the loop tells an
      // empty result from a filled one.
      if (reply.StatusCode() == kx::svc::status::kNoRow) break;
      if (!reply.IsServerError()) reply.Log(table + " read", kx::Debug::Level::Warning);
      // The outcome is still the initial Failed here, so dropping the rows read so far is all that
      // is left to do.
      result.rows.clear();
      return result;
    }
    const Json* rows = ServerValue::Column(reply.Body(), "rows");
    if (rows != nullptr && rows->is_array())
      for (const Json& row : *rows) result.rows.push_back(row);
    const auto next = reply.FirstKey();
    if (!next) break;
    firstKey = *next;
  }
  result.outcome = result.rows.empty() ? ReadOutcome::NoRow : ReadOutcome::Rows;
  return result;
}
