#pragma once
// The game-server stand-in's database: opening it and laying out its tables.

#include <filesystem>
#include <memory>
#include <string>

#include "services/game_server/database.h"

namespace kx::svc {

class ServerDatabase final {
 public:
  /// The database file of the stand-in: "game_server.db" in the data folder.
  static std::filesystem::path DefaultPath();
  /// Opens `path` (":memory:" allowed) and creates any missing table or column. nullptr when the
  /// file cannot be opened or laid out.
  static std::unique_ptr<Database> Open(const std::string& path);
  /// The newest row id stored anywhere ("" when none), so new ids never repeat an old one.
  static std::string NewestRowId(Database& db);
};

}  // namespace kx::svc
