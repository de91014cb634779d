#pragma once
// Hands out row ids ("inDate"): date-like UTC texts, unique within their table and strictly
// increasing even when many rows are made within one millisecond, the clock steps back, or
// other processes (the operator tool, a second game) write the same database file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/game_server/database.h"
#include "services/game_server/time_text.h"

namespace kx::svc {

class RowIdClock final {
 public:
  explicit RowIdClock(std::function<SystemTime()> now) : now_(std::move(now)) {}
  RowIdClock(const RowIdClock&) = delete;
  RowIdClock& operator=(const RowIdClock&) = delete;

  /// Never hand out an id at or before `issued` (the newest id already stored).
  void NotBefore(const std::string& issued);
  /// The next id for a new row: later than the clock's last one and than the text that
  /// `newestSql` (fixed SQL giving one value, such as NewestInDate(table)) reads. Call it inside
  /// the write transaction (Database::Begin) that inserts the row: the write lock makes the read
  /// and the insert one step for every process on the file. "" when the read fails.
  std::string Next(Database& db, std::string_view newestSql);
  /// "SELECT max(inDate) FROM <table>" for a table whose row id column is "inDate" (indexed).
  static std::string NewestInDate(std::string_view sqlTable);

 private:
  std::function<SystemTime()> now_;
  std::int64_t lastMs_ = 0;
};

}  // namespace kx::svc
