/*
 * Opens the database file and brings its layout up to date: fixed tables from one SQL text, then
 * one table for each TableSchema entry, created or widened to match. Open gives up with nullptr at
 * the first layout step that fails; since the steps look at what already exists, a later Open
 * carries on from there. The row ids in these tables are texts whose alphabetical order is their
 * time order, which NewestRowId relies on to find the latest one across tables.
 */
#include "services/game_server/server_database.h"

#include <set>
#include <system_error>

#include "engine/io/app_paths.h"
#include "services/game_server/table_schema.h"

namespace kx::svc {
namespace {

// IF NOT EXISTS leaves tables already in a file as they are, so a column added to this text does
// not reach old files, unlike the schema tables. SQLite counts NULLs as distinct under UNIQUE, so
// many accounts may lack a nickname, guestId or federation.
constexpr const char* kFixedTables = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  inDate TEXT NOT NULL UNIQUE,
  nickname TEXT UNIQUE,
  guestId TEXT UNIQUE,
  federationType TEXT,
  federationSubject TEXT,
  email TEXT,
  createdAt TEXT NOT NULL,
  UNIQUE (federationType, federationSubject));
CREATE TABLE IF NOT EXISTS tokens (
  tokenHash TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(id),
  createdAt TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS game_logs (
  id INTEGER PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(id),
  logType TEXT NOT NULL,
  params TEXT NOT NULL,
  loggedAt TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS probability_files (
  fileId INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  createdAt TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS probability_tables (
  name TEXT PRIMARY KEY,
  selectedFileId INTEGER REFERENCES probability_files(fileId));
CREATE TABLE IF NOT EXISTS probability_items (
  fileId INTEGER NOT NULL REFERENCES probability_files(fileId),
  ord INTEGER NOT NULL,
  itemcode TEXT NOT NULL,
  percent REAL NOT NULL,
  PRIMARY KEY (fileId, ord));
CREATE TABLE IF NOT EXISTS admin_posts (
  id INTEGER PRIMARY KEY,
  inDate TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  expirationDate TEXT NOT NULL,
  itemCode TEXT NOT NULL,
  itemCount INTEGER NOT NULL,
  nameKor TEXT NOT NULL, nameEng TEXT NOT NULL, nameJap TEXT NOT NULL, nameRus TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS post_receipts (
  post INTEGER NOT NULL REFERENCES admin_posts(id),
  account INTEGER NOT NULL REFERENCES accounts(id),
  receivedAt TEXT NOT NULL,
  PRIMARY KEY (post, account));
)sql";

const char* Affinity(ColumnType type) {
  // Flags are stored as 0 or 1; lists and maps are JSON text.
  return (type == ColumnType::Int32 || type == ColumnType::Flag) ? "INTEGER" : "TEXT";
}

bool LayOutTable(Database& db, const TableDef& table) {
  const std::string name = table.SqlName();
  std::set<std::string> present;
  {
    Statement* s = db.Prepare("SELECT name FROM pragma_table_info(?)");
    if (!s) return false;
    s->Bind(1, name);
    while (s->Next() == Statement::Step::Row) present.insert(s->Text(0));
    s->Reset();
  }
  if (present.empty()) {
    std::string sql =
        "CREATE TABLE \"" + name +
        "\" (rid INTEGER PRIMARY KEY, owner INTEGER NOT NULL REFERENCES accounts(id), "
        "inDate TEXT NOT NULL UNIQUE";
    for (const auto& col : table.columns) sql += ", \"" + col.sqlName + "\" " + Affinity(col.type);
    if (!db.Exec(sql + ")")) return false;
  } else {
    // Columns added to the schema later are added to old files too.
    for (const auto& col : table.columns) {
      if (present.count(col.sqlName)) continue;
      // An added column allows NULL, so older rows hold NULL there and ReadRows leaves that field
      // out of them.
      if (!db.Exec("ALTER TABLE \"" + name + "\" ADD COLUMN \"" + col.sqlName + "\" " +
                   Affinity(col.type)))
        return false;
    }
  }
  // Serves the owner filter and the inDate order of ReadRows together.
  if (!db.Exec("CREATE INDEX IF NOT EXISTS \"ix_" + name + "\" ON \"" + name +
               "\" (owner, inDate)"))
    return false;
  // Inventory rows are found by their owner and item id at every change.
  const ColumnDef* id = table.Find("id");
  if (!id) return true;
  return db.Exec("CREATE INDEX IF NOT EXISTS \"ix_" + name + "_id\" ON \"" + name +
                 "\" (owner, \"" + id->sqlName + "\")");
}

}  // namespace

std::filesystem::path ServerDatabase::DefaultPath() {
  return AppPaths::DataFolder() / "game_server.db";
}

std::unique_ptr<Database> ServerDatabase::Open(const std::string& path) {
  auto db = Database::Open(path);
  if (!db) return nullptr;
  if (path != ":memory:") {
    // Player rows and token hashes are the user's alone (the journal files follow the file).
    std::error_code ec;
    // The error_code form keeps a refusal by the file system from throwing, and opening goes on.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
  }
  if (!db->Exec(kFixedTables)) return nullptr;
  for (const auto& table : TableSchema::All())
    if (!LayOutTable(*db, table)) return nullptr;
  return db;
}

std::string ServerDatabase::NewestRowId(Database& db) {
  std::string newest;
  auto consider = [&](const std::string& sql) {
    Statement* s = db.Prepare(sql);
    if (!s) return;
    // max() over an empty table still gives one row, holding NULL.
    if (s->Next() == Statement::Step::Row && !s->IsNull(0)) {
      std::string v = s->Text(0);
      if (v > newest) newest = v;
    }
    s->Reset();
  };
  consider("SELECT max(inDate) FROM accounts");
  consider("SELECT max(inDate) FROM admin_posts");
  for (const auto& table : TableSchema::All())
    consider("SELECT max(inDate) FROM \"" + table.SqlName() + "\"");
  return newest;
}

}  // namespace kx::svc
