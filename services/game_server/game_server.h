#pragma once
// The game-server stand-in: one SQLite database (a file in the data folder, or ":memory:"),
// reached through the groups of operations the game calls. Main thread only.
//
//   kx::svc::CallbackQueue queue;                  // pumped once per frame
//   kx::svc::TokenAuthority authority;             // shared with the sign-in stand-ins
//   kx::svc::GameServer server(queue, authority, kx::svc::GameServerOptions::InDataFolder());
//   server.Initialize([](const kx::svc::Reply& r) { /* r.IsSuccess() */ });
//   ... next frame: server.Accounts().LoginWithToken(); server.Tables().Get(...);
//
// Synchronous calls return their Reply at once; calls taking a callback answer on a later frame
// through the queue, never inside the call. Before Initialize has succeeded every call fails
// ("500", server-error flag); row, mail, draw and log calls need a logged-in account ("401").

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/callback_queue.h"
#include "services/fault_injector.h"
#include "services/game_server/account_service.h"
#include "services/game_server/database.h"
#include "services/game_server/device_credentials.h"
#include "services/game_server/mail_service.h"
#include "services/game_server/param.h"
#include "services/game_server/probability_service.h"
#include "services/game_server/server_context.h"
#include "services/game_server/table_service.h"
#include "services/reply.h"
#include "services/signin/token_authority.h"

namespace kx::svc {

struct GameServerOptions {
  /// The database: a file path or ":memory:".
  std::string databasePath = ":memory:";
  /// Where the device keeps its login token and guest id; empty keeps them in memory.
  std::filesystem::path credentialsFile;
  /// The server's clock; empty: the device's clock, kx::Clock (DeviceClockNow).
  std::function<SystemTime()> now;
  /// Seed of the draws; 0: a random seed.
  std::uint64_t seed = 0;
  /// Content file the probability tables are seeded from (only into an empty database).
  std::string probabilityContent = "server/probability_tables.json";
  std::string latestVersion = "1.0.0";
  std::string versionType = "1";
  int serverStatus = 0;  ///< 0: online

  /// The game's set-up: "game_server.db" and "server_credentials.json" in the data folder.
  static GameServerOptions InDataFolder();
};

class GameServer final {
 public:
  using Callback = std::function<void(const Reply&)>;

  GameServer(CallbackQueue& queue, const TokenAuthority& authority, GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  /// Opens the service for calls (seeding the probability tables on first use) and answers on a
  /// later frame: success, or a server error when the database could not be opened.
  void Initialize(Callback done);
  bool IsInitialized() const { return ctx_ && ctx_->ready; }

  AccountService& Accounts() { return *accounts_; }
  TableService& Tables() { return *tables_; }
  ProbabilityService& Probability() { return *probability_; }
  MailService& Mail() { return *mail_; }
  FaultInjector& Faults() { return faults_; }

  /// {"utcTime": "2026-12-27T14:00:00.123Z"}.
  Reply GetServerTime();
  /// {"serverStatus": decimal text}.
  Reply GetServerStatus();
  /// {"version": text, "type": text}.
  Reply GetLatestVersion();
  /// Stores a game log of the logged-in account: its type, the parameters and the time.
  /// Body {"inDate": ...}. "400" for an empty or over-long type or parameters.
  Reply InsertLog(const std::string& logType, const Param& params);

 private:
  GameServerOptions options_;
  FaultInjector faults_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<DeviceCredentials> credentials_;
  std::unique_ptr<ServerContext> ctx_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<TableService> tables_;
  std::unique_ptr<ProbabilityService> probability_;
  std::unique_ptr<MailService> mail_;
  bool openFailed_ = false;
};

}  // namespace kx::svc
