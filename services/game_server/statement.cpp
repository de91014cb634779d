/*
 * Wraps one SQLite statement from preparing to finalising. Use goes in a circle: bind values, step
 * with Next or Run, read columns while the last step gave Row, then Reset before binding again.
 */
#include "services/game_server/statement.h"

#include <sqlite3.h>

#include "engine/core/debug.h"

namespace kx::svc {

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    Debug::LogError(std::string("server database: cannot prepare a statement: ") +
                    sqlite3_errmsg(db));
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  // Finalising a null statement does nothing, so a failed prepare needs no check here.
  sqlite3_finalize(stmt_);
}

void Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before the
  // step.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
}
void Statement::Bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
}
void Statement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
}

Statement::Step Statement::Next() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return Step::Row;
  if (rc == SQLITE_DONE) return Step::Done;
  Debug::LogError(std::string("server database: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
  return Step::Error;
}

bool Statement::Run() {
  Step s;
  while ((s = Next()) == Step::Row) {
  }
  return s == Step::Done;
}

void Statement::Reset() {
  // sqlite3_reset keeps the bindings, so they are cleared separately.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const {
  const auto* p = sqlite3_column_text(stmt_, column);
  // SQL NULL reads as an empty string; IsNull tells the two apart.
  if (!p) return {};
  // The byte count is asked for after the text, so it measures the UTF-8 form, and zero bytes
  // inside are kept.
  return std::string(reinterpret_cast<const char*>(p),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}
double Statement::Real(int column) const {
  return sqlite3_column_double(stmt_, column);
}

}  // namespace kx::svc
