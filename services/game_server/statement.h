#pragma once
// One prepared SQLite statement. Values are always bound, never pasted into the SQL text.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;
struct sqlite3;

namespace kx::svc {

class Statement final {
 public:
  enum class Step { Row, Done, Error };

  /// Prepares `sql` on `db`; Valid() tells whether that worked.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return stmt_ != nullptr; }
  /// Parameters are numbered from 1, as in SQLite.
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  void Bind(int index, double value);
  void BindNull(int index);

  Step Next();
  /// Runs to completion; true when it finished without error.
  bool Run();
  /// Clears bindings and rewinds, ready for reuse.
  void Reset();

  /// Columns are numbered from 0.
  bool IsNull(int column) const;
  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace kx::svc
