#pragma once
// What the parts of the game-server stand-in share: the database, the callback queue, the
// fault injector, the clock and random source, and the session of the logged-in account.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "services/callback_queue.h"
#include "services/fault_injector.h"
#include "services/game_server/database.h"
#include "services/game_server/row_id_clock.h"
#include "services/game_server/time_text.h"
#include "services/reply.h"

namespace kx::svc {

/// The account a call acts for. Every row operation is bound to `accountId`.
struct Session {
  std::int64_t accountId = 0;
  std::string inDate;  ///< the account's row id, the "userIndate" of its rows
};

struct ServerContext {
  ServerContext(Database& database, CallbackQueue& callbacks, FaultInjector& injector,
                std::function<SystemTime()> clock, std::uint64_t seed)
      : db(database), queue(callbacks), faults(injector), now(clock), rowIds(clock), rng(seed) {}
  ServerContext(const ServerContext&) = delete;
  ServerContext& operator=(const ServerContext&) = delete;

  Database& db;
  CallbackQueue& queue;
  FaultInjector& faults;
  std::function<SystemTime()> now;
  RowIdClock rowIds;
  std::mt19937_64 rng;
  std::optional<Session> session;
  bool ready = false;  ///< Initialize succeeded
};

/// The checks every call makes first, in this order: an armed fault for `op`, the service being
/// initialised, and (when `needsLogin`) a logged-in account. nullopt: go on. A Slow fault sets
/// `*delayFrames` (callback calls) and is otherwise ignored.
inline std::optional<Reply> AdmitCall(ServerContext& ctx, std::string_view op,
                                      bool needsLogin = true, int* delayFrames = nullptr) {
  if (auto fault = ctx.faults.Take(op)) {
    if (auto r = FaultInjector::ReplyFor(*fault)) return r;
    if (delayFrames) *delayFrames = fault->delayFrames;
  }
  if (!ctx.ready) return Reply::ServerError("service not initialised");
  if (needsLogin && !ctx.session) return Reply::Fail(status::kNotLoggedIn, "not logged in");
  return std::nullopt;
}

}  // namespace kx::svc
