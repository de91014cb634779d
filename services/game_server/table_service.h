#pragma once
// Per-player tables of the game-server stand-in: schema tables (equality filters) and private
// tables (by row id). Every call acts only on the logged-in account's rows.
//
// Replies (all synchronous, returned at once):
// - Insert / InsertPrivate: body {"inDate": "<new row id>"}.
// - Get / GetPrivate: body {"rows": [row, ...]} and, while more rows remain, "firstKey": text to
//   pass back for the next page. A row maps each stored column to a typed value ({"S": text},
//   {"N": decimal text}, {"BOOL": flag}, {"L": [...]}, {"M": {...}}) and carries "inDate".
//   Columns never written are absent. A read that matches no row fails with status "404".
// - Update / Delete: success when at least one row matched, else "404".
// - Batch: success, or "500" when its transaction failed.
// Refusals: "401" not logged in; "400" unknown table or column, wrong table kind, value of the
// wrong type or too large, bad limit or first key; "403" a "userIndate" value that is not the
// caller's own. "500" (server-error flag) when the database fails.

#include <functional>
#include <string>
#include <string_view>

#include "services/game_server/param.h"
#include "services/game_server/server_context.h"
#include "services/game_server/where.h"
#include "services/reply.h"

namespace kx::svc {

class TableService final {
 public:
  /// Rows per read: at most this many, whatever limit is asked for.
  static constexpr int kMaxLimit = 100;
  /// Rows per read when the caller gives no limit (0).
  static constexpr int kDefaultLimit = 10;

  explicit TableService(ServerContext& ctx) : ctx_(ctx) {}
  TableService(const TableService&) = delete;
  TableService& operator=(const TableService&) = delete;

  Reply Insert(std::string_view table, const Param& values);
  /// `limit` 0 means kDefaultLimit; above kMaxLimit it is cut to kMaxLimit (the rest stays
  /// reachable through "firstKey"). `firstKey` "" reads the first page.
  Reply Get(std::string_view table, const Where& where, int limit,
            const std::string& firstKey = {});
  Reply Update(std::string_view table, const Where& where, const Param& values);
  Reply Delete(std::string_view table, const Where& where);

  /// Runs `writes` (calls on this service and the others of the same server) in one database
  /// transaction, so that a save point's rows cost one commit and not one each. Every call
  /// inside answers exactly as it would alone; a batch inside a batch joins the outer one.
  /// Success, or "500" when the transaction could not be opened (nothing run) or committed
  /// (nothing kept); "401" (nothing run) when no account is logged in.
  Reply Batch(const std::function<void()>& writes);

  Reply InsertPrivate(std::string_view table, const Param& values);
  Reply GetPrivate(std::string_view table, int limit = 0, const std::string& firstKey = {});
  Reply UpdatePrivate(std::string_view table, const std::string& rowInDate, const Param& values);
  Reply DeletePrivate(std::string_view table, const std::string& rowInDate);

 private:
  ServerContext& ctx_;
};

}  // namespace kx::svc
