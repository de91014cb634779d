/*
 * Builds the server from its parts and answers the few calls that belong to no single service. The
 * constructor opens the database and creates one shared context, which is handed to every service;
 * Initialize later sets that context's ready flag. The other calls here pass through AdmitCall
 * first, and a reply from it ends the call before any work is done.
 */
#include "services/game_server/game_server.h"

#include <random>

#include "engine/core/debug.h"
#include "engine/io/app_paths.h"
#include "services/game_server/server_database.h"

namespace kx::svc {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxLogTypeBytes = 64;
constexpr std::size_t kMaxLogBytes = 8192;

}  // namespace

GameServerOptions GameServerOptions::InDataFolder() {
  GameServerOptions o;
  o.databasePath = ServerDatabase::DefaultPath().string();
  o.credentialsFile = AppPaths::DataFolder() / "server_credentials.json";
  return o;
}

GameServer::GameServer(CallbackQueue& queue, const TokenAuthority& authority,
                       GameServerOptions options)
    : options_(std::move(options)) {
  if (!options_.now) options_.now = DeviceClockNow;
  // Two 32-bit random values are joined, one as the upper half and one as the lower half of the
  // seed.
  if (options_.seed == 0)
    options_.seed = (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  db_ = ServerDatabase::Open(options_.databasePath);
  if (!db_) {
    // Keep the object usable: every call then fails cleanly as "not initialised".
    openFailed_ = true;
    db_ = Database::Open(":memory:");
  }
  credentials_ = std::make_unique<DeviceCredentials>(options_.credentialsFile);
  // Takes the clock and the seed as they now stand in options_, so the defaults above have to be
  // filled in first.
  ctx_ = std::make_unique<ServerContext>(*db_, queue, faults_, options_.now, options_.seed);
  // Raises the id clock to the newest id already stored, so ids given out after a restart do not
  // fall behind existing rows.
  ctx_->rowIds.NotBefore(ServerDatabase::NewestRowId(*db_));
  accounts_ = std::make_unique<AccountService>(*ctx_, authority, *credentials_);
  tables_ = std::make_unique<TableService>(*ctx_);
  probability_ = std::make_unique<ProbabilityService>(*ctx_);
  mail_ = std::make_unique<MailService>(*ctx_);
}

// Members go in reverse order of declaration: the services first, then the context, then the
// credentials and the database they were built on.
GameServer::~GameServer() = default;

void GameServer::Initialize(Callback done) {
  int delay = 0;
  Reply reply;
  // A fault may carry only a delay. ReplyFor then gives nothing, reply stays empty and the real
  // work below still runs.
  if (auto fault = faults_.Take("Initialize")) {
    delay = fault->delayFrames;
    if (auto r = FaultInjector::ReplyFor(*fault)) reply = *r;
  }
  if (reply.StatusCode().empty()) {
    if (openFailed_) {
      reply = Reply::ServerError("database could not be opened");
    } else {
      // A repeated call finds ready already set, skips the seeding and answers success again.
      if (!ctx_->ready) probability_->SeedFromContent(options_.probabilityContent);
      // Set at once rather than in the callback, so IsInitialized() is already true while the
      // answer waits in the queue.
      ctx_->ready = true;
      reply = Reply::Ok();
    }
  }
  if (!done) return;
  ctx_->queue.Post([done = std::move(done), reply = std::move(reply)] { done(reply); }, delay,
                   "Initialize");
}

Reply GameServer::GetServerTime() {
  // The false argument drops the login requirement, so this can be asked before signing in.
  if (auto r = AdmitCall(*ctx_, "GetServerTime", false)) return *r;
  return Reply::Ok(Json{{"utcTime", FormatUtcText(ctx_->now())}});
}

Reply GameServer::GetServerStatus() {
  if (auto r = AdmitCall(*ctx_, "GetServerStatus", false)) return *r;
  return Reply::Ok(Json{{"serverStatus", std::to_string(options_.serverStatus)}});
}

Reply GameServer::GetLatestVersion() {
  if (auto r = AdmitCall(*ctx_, "GetLatestVersion", false)) return *r;
  return Reply::Ok(Json{{"version", options_.latestVersion}, {"type", options_.versionType}});
}

Reply GameServer::InsertLog(const std::string& logType, const Param& params) {
  if (auto r = AdmitCall(*ctx_, "InsertLog")) return *r;
  const std::string text = params.Values().dump();
  // Sizes count bytes and the limits are inclusive: a type of 64 bytes passes, 65 is refused. The
  // parameters are measured as dumped JSON, so braces, quotes and type tags count too.
  if (logType.empty() || logType.size() > kMaxLogTypeBytes || text.size() > kMaxLogBytes)
    return Reply::Fail(status::kBadRequest, "bad game log");
  Statement* s = db_->Prepare(
      "INSERT INTO game_logs (account, logType, params, loggedAt) VALUES (?, ?, ?, ?)");
  // Begin is tried only once the statement exists, so a failed Prepare leaves no transaction open.
  // Reading the newest time and inserting the row then happen in the same transaction.
  if (!s || !db_->Begin()) return Reply::ServerError("database error");
  // The newest log by row number: loggedAt has no index, and rows are numbered in id order.
  const std::string at =
      ctx_->rowIds.Next(*db_, "SELECT loggedAt FROM game_logs ORDER BY id DESC LIMIT 1");
  bool ok = !at.empty();
  if (ok) {
    s->Bind(1, ctx_->session->accountId);
    s->Bind(2, logType);
    s->Bind(3, text);
    s->Bind(4, at);
    ok = s->Run();
    s->Reset();
  }
  if (!ok) {
    db_->Rollback();
    return Reply::ServerError("database error");
  }
  if (!db_->Commit()) return Reply::ServerError("database error");
  return Reply::Ok(Json{{"inDate", at}});
}

}  // namespace kx::svc
