#pragma once
// The server's SQLite connection: one file in the data folder (WAL journal) or ":memory:".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/game_server/statement.h"

struct sqlite3;

namespace kx::svc {

class Database final {
 public:
  /// Opens (creating) the database at `path`; ":memory:" for a private in-memory one. A file
  /// gets the WAL journal with normal syncing (a crash of the game loses no committed row).
  /// nullptr when it cannot be opened.
  static std::unique_ptr<Database> Open(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// A cached prepared statement for fixed SQL text, reset and ready to bind. The reference
  /// stays valid for the connection's life; do not hold two uses of the same text at once.
  /// nullptr when the text does not prepare.
  Statement* Prepare(std::string_view sql);
  /// Runs fixed SQL text without values (schema set-up, transactions).
  bool Exec(std::string_view sql);
  /// Opens a write transaction that takes the file's write lock at once (another process
  /// waits for it, up to the busy timeout). Inside an open one it opens a nested part that
  /// Rollback undoes alone. Each successful Begin is closed by one Commit or Rollback.
  bool Begin();
  /// Closes the innermost Begin; the changes reach the file when the outermost one commits.
  /// False (and everything since the outermost Begin undone) when the commit fails.
  bool Commit();
  /// Undoes what the innermost Begin opened.
  void Rollback();
  /// Begins not yet closed.
  int Depth() const { return depth_; }

  std::int64_t LastInsertRowId() const;
  /// Rows changed by the last insert, update or delete.
  int Changes() const;
  /// The journal mode in force ("wal", "memory", ...).
  std::string JournalMode();

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
  int depth_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

}  // namespace kx::svc
