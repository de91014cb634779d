#pragma once
// The operator's console of the game-server stand-in (behind `kxm-admin`): accounts, admin mail,
// probability tables and game logs, straight on the database file, without a player login.

#include <memory>
#include <string>
#include <vector>

#include "services/callback_queue.h"
#include "services/fault_injector.h"
#include "services/game_server/database.h"
#include "services/game_server/mail_service.h"
#include "services/game_server/probability_service.h"
#include "services/game_server/server_context.h"

namespace kx::svc {

struct AccountSummary {
  std::string inDate;
  std::string nickname;    ///< "" when none
  std::string federation;  ///< "gameServices", "social" or "" (guest)
  std::string createdAt;
};

struct GameLogEntry {
  std::string accountInDate;
  std::string logType;
  std::string params;  ///< the parameters as JSON text
  std::string loggedAt;
};

class ServerAdmin final {
 public:
  /// Opens the database at `path` (the game's file, or ":memory:"). Valid() tells whether that
  /// worked.
  explicit ServerAdmin(const std::string& path);
  ~ServerAdmin();
  ServerAdmin(const ServerAdmin&) = delete;
  ServerAdmin& operator=(const ServerAdmin&) = delete;

  bool Valid() const { return db_ != nullptr; }

  std::vector<AccountSummary> ListAccounts();
  /// The post's inDate, or "" when refused.
  std::string CreatePost(AdminPost post) { return mail_->CreatePost(std::move(post)); }
  std::vector<AdminPost> ListPosts() { return mail_->ListPosts(); }
  std::vector<ProbabilityTable> ListTables() { return probability_->ListTables(); }
  bool SetTable(const std::string& name, const std::vector<ProbabilityItem>& items) {
    return probability_->SetTable(name, items);
  }
  /// Every table of a file in the shipped shape; the number set, or -1 when malformed.
  int ImportTables(const std::string& text);
  std::vector<GameLogEntry> ListLogs();

 private:
  CallbackQueue queue_;
  FaultInjector faults_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<ServerContext> ctx_;
  std::unique_ptr<MailService> mail_;
  std::unique_ptr<ProbabilityService> probability_;
};

}  // namespace kx::svc
