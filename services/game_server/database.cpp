/*
 * Owns one SQLite connection, caches its prepared statements by SQL text and nests transactions
 * through depth_. The outermost Begin is a real transaction and inner ones are savepoints, so
 * Commit and Rollback pick their SQL from the depth they are closing.
 */
#include "services/game_server/database.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/debug.h"

namespace kx::svc {

std::unique_ptr<Database> Database::Open(const std::string& path) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    Debug::LogError("server database: cannot open " + path);
    // SQLite usually hands back a connection even when opening fails, and it must still be closed.
    sqlite3_close(raw);
    return nullptr;
  }
  std::unique_ptr<Database> db(new Database(raw));
  sqlite3_busy_timeout(raw, 5000);  // the operator tool may hold the file briefly
  if (path != ":memory:") {
    db->Exec("PRAGMA journal_mode=WAL");
    db->Exec("PRAGMA synchronous=NORMAL");
  }
  db->Exec("PRAGMA foreign_keys=ON");
  return db;
}

Database::~Database() {
  cache_.clear();  // statements must be finalised before the connection closes
  sqlite3_close(db_);
}

Statement* Database::Prepare(std::string_view sql) {
  auto it = cache_.find(std::string(sql));
  if (it == cache_.end()) {
    auto stmt = std::make_unique<Statement>(db_, sql);
    // A text that does not prepare is not cached, so a later call tries it again.
    if (!stmt->Valid()) return nullptr;
    it = cache_.emplace(std::string(sql), std::move(stmt)).first;
  }
  it->second->Reset();
  return it->second.get();
}

bool Database::Exec(std::string_view sql) {
  char* err = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    Debug::LogError(std::string("server database: ") + (err ? err : "error"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool Database::Begin() {
  // At depth 0 this starts the transaction; at depth 1 it opens savepoint kx1. Commit and Rollback
  // lower depth_ first and so form the same name.
  const bool ok =
      depth_ == 0 ? Exec("BEGIN IMMEDIATE") : Exec("SAVEPOINT kx" + std::to_string(depth_));
  if (ok) ++depth_;
  return ok;
}

bool Database::Commit() {
  if (depth_ == 0) return false;
  --depth_;
  if (depth_ > 0) return Exec("RELEASE kx" + std::to_string(depth_));
  if (Exec("COMMIT")) return true;
  // A failed COMMIT can leave the transaction open; it is ended here so the next Begin can start a
  // new one.
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  return false;
}

void Database::Rollback() {
  if (depth_ == 0) return;
  --depth_;
  if (depth_ > 0) {
    const std::string name = "kx" + std::to_string(depth_);
    // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE must remove it.
    Exec("ROLLBACK TO " + name);
    Exec("RELEASE " + name);
  } else if (!sqlite3_get_autocommit(db_)) {
    Exec("ROLLBACK");
  }
}

std::int64_t Database::LastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}
int Database::Changes() const {
  return sqlite3_changes(db_);
}

std::string Database::JournalMode() {
  Statement* s = Prepare("PRAGMA journal_mode");
  if (!s || s->Next() != Statement::Step::Row) return {};
  std::string mode = s->Text(0);
  s->Reset();
  return mode;
}

}  // namespace kx::svc
