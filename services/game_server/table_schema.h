#pragma once
// The game-server tables and columns the service knows. Requests naming anything else are
// refused; only these names (checked at start-up to be plain identifiers) ever reach SQL text.

#include <string>
#include <string_view>
#include <vector>

namespace kx::svc {

enum class ColumnType {
  Text,      ///< {"S": text} (64-bit ids and amounts travel as decimal text here)
  Int32,     ///< {"N": decimal text}
  Flag,      ///< {"BOOL": true | false}
  FlagList,  ///< {"L": [{"BOOL": ...}, ...]}
  IntList,   ///< {"L": [{"N": ...}, ...]}
  TextMap,   ///< {"M": {key: {"S": text}, ...}}
};

enum class TableKind {
  Schema,   ///< found by equality filters on its columns
  Private,  ///< only its owner reads it; rows updated and deleted by row id
};

struct ColumnDef {
  std::string name;
  ColumnType type;
  /// Its SQL column: the name, except where SQLite's case-blind names would collide with an
  /// earlier column ("isFIrstInAppPurchase" / "isFirstInAppPurchase").
  std::string sqlName = {};
};

struct TableDef {
  std::string name;
  TableKind kind;
  std::vector<ColumnDef> columns;
  /// The column of that name, or nullptr.
  const ColumnDef* Find(std::string_view column) const;
  /// The table's SQL name ("t_" + its name).
  std::string SqlName() const { return "t_" + name; }
};

class TableSchema final {
 public:
  /// The table of that name, or nullptr (the whitelist).
  static const TableDef* Find(std::string_view table);
  static const std::vector<TableDef>& All();
  /// True for scalar types that equality filters may use.
  static bool Filterable(ColumnType type);
};

}  // namespace kx::svc
