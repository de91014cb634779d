/*
 * Opens the server database and builds on it the context that the mail and probability services
 * work through, while the account and log lists are read by direct SQL. The other methods use db_
 * and the services unchecked, so Valid() must be true before they are called.
 */
#include "services/game_server/server_admin.h"

#include <chrono>

#include "services/game_server/server_database.h"

namespace kx::svc {

ServerAdmin::ServerAdmin(const std::string& path) {
  db_ = ServerDatabase::Open(path);
  if (!db_) return;
  auto now = [] { return std::chrono::system_clock::now(); };
  ctx_ = std::make_unique<ServerContext>(*db_, queue_, faults_, now, 1);
  // Raises the id clock to the newest stored id before the services that share this context exist.
  ctx_->rowIds.NotBefore(ServerDatabase::NewestRowId(*db_));
  ctx_->ready = true;
  mail_ = std::make_unique<MailService>(*ctx_);
  probability_ = std::make_unique<ProbabilityService>(*ctx_);
}

ServerAdmin::~ServerAdmin() = default;

std::vector<AccountSummary> ServerAdmin::ListAccounts() {
  std::vector<AccountSummary> out;
  Statement* s = db_->Prepare(
      "SELECT inDate, nickname, federationType, createdAt FROM accounts ORDER BY inDate");
  if (!s) return out;
  while (s->Next() == Statement::Step::Row)
    out.push_back({s->Text(0), s->Text(1), s->Text(2), s->Text(3)});
  s->Reset();
  return out;
}

int ServerAdmin::ImportTables(const std::string& text) {
  std::vector<ProbabilityTable> tables;
  if (!ProbabilityService::ParseTables(text, tables)) return -1;
  int set = 0;
  // A table that SetTable refuses is not counted and does not stop the later ones; only malformed
  // text gives -1, before anything is set.
  for (const auto& t : tables) set += probability_->SetTable(t.name, t.items) ? 1 : 0;
  return set;
}

std::vector<GameLogEntry> ServerAdmin::ListLogs() {
  std::vector<GameLogEntry> out;
  Statement* s = db_->Prepare(
      "SELECT a.inDate, g.logType, g.params, g.loggedAt FROM game_logs g JOIN accounts a ON "
      "a.id = g.account ORDER BY g.id");
  if (!s) return out;
  while (s->Next() == Statement::Step::Row)
    out.push_back({s->Text(0), s->Text(1), s->Text(2), s->Text(3)});
  s->Reset();
  return out;
}

}  // namespace kx::svc
