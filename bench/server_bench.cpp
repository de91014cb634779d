// The game-server stand-in on a database file in WAL mode: a server-mode save point that
// rewrites 100 item rows (of 100 held, and of 2,000 held beside its raw SQLite floor), and 1,000
// accounts created and read back.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "services/callback_queue.h"
#include "services/game_server/game_server.h"
#include "services/signin/token_authority.h"

namespace {

namespace fs = std::filesystem;
using namespace kx::svc;

// The process id keeps concurrent runs apart and `name` keeps the benchmarks apart. A repetition
// gets the same path again, so leftovers are removed first. The caller deletes the folder once its
// database is closed.
fs::path FreshFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() /
                       (std::string("kxm_bench_") + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// `queue` and `authority` are declared before `server` because GameServer is built with them;
// members die in reverse order, so both outlive it.
struct Server {
  explicit Server(const fs::path& dir) {
    GameServerOptions o;
    o.databasePath = (dir / "game_server.db").string();
    o.probabilityContent = "none.json";
    server = std::make_unique<GameServer>(queue, authority, o);
    server->Initialize(nullptr);
    // Delivers whatever Initialize queued, so no startup callback is left to run inside a timed
    // loop.
    queue.DeliverPending();
  }
  CallbackQueue queue;
  TokenAuthority authority;
  std::unique_ptr<GameServer> server;
};

// The column values shared by insert and update; the row's id is left out because an insert adds
// it and an update matches on it. For i = 3, level = 2: exp 20, level 2, isNewCheck false.
Param ItemValues(int i, int level) {
  Param p;
  p.Add("itemcode", "WP_KMD_001").Add("exp", level * 10).Add("parts", 0).Add("level", level);
  p.Add("isCompleteItem", true).Add("value", 0).Add("isLinkTool", false);
  p.Add("linkTools1", "0").Add("linkTools2", "0").Add("linkTools3", "0").Add("linkTools4", "0");
  p.Add("isNewCheck", (i % 2) == 0);
  return p;
}

void BM_SavePointUpdates100ItemRows(benchmark::State& state) {
  const fs::path dir = FreshFolder("savepoint");
  {
    Server s(dir);
    s.server->Accounts().FederationLogin(s.authority.Issue(Federation::Social, "bench"),
                                         Federation::Social);
    // Needs the login above: this reads the logged-in account's row, and its inDate is what the
    // updates match as userIndate.
    const std::string me = s.server->Accounts().GetUserInfo().Body()["row"]["inDate"];
    for (int i = 0; i < 100; ++i) {
      Param p = ItemValues(i, 1);
      p.Add("id", std::to_string(638712345678900000LL + i));
      s.server->Tables().Insert("WeaponItem_table", p);
    }
    int level = 1;
    for (auto _ : state) {
      // Rows were inserted at level 1, so the first save writes level 2 and each later one writes
      // new values again, never the ones already stored.
      ++level;
      for (int i = 0; i < 100; ++i) {
        const Where w =
            Where().Equal("userIndate", me).Equal("id", std::to_string(638712345678900000LL + i));
        const Reply r = s.server->Tables().Update("WeaponItem_table", w, ItemValues(i, level));
        if (!r.IsSuccess()) state.SkipWithError("update failed");
      }
    }
  }
  // The block above has ended, so the server is destroyed before its database folder is deleted.
  fs::remove_all(dir);
}
// Real time is measured because a save point may wait on the disk, which CPU time would not show.
BENCHMARK(BM_SavePointUpdates100ItemRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ThousandAccountsCreatedAndReadBack(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = FreshFolder("accounts");
    {
      Server s(dir);
      // Timing covers only the account loop: it starts once the server is up and is paused again
      // before the block ends, so neither opening nor closing the database is counted.
      state.ResumeTiming();
      for (int i = 0; i < 1000; ++i) {
        const std::string subject = std::string("player-").append(std::to_string(i));
        AccountService& a = s.server->Accounts();
        if (!a.FederationLogin(s.authority.Issue(Federation::Social, subject), Federation::Social)
                 .IsSuccess())
          state.SkipWithError("login failed");
        const std::string nickname = std::string("p").append(std::to_string(i));
        a.CreateNickname(nickname, nullptr);
        // Runs pending callbacks before the read back, so they don't pile up over the 1,000
        // accounts.
        s.queue.DeliverPending();
        const Reply info = a.GetUserInfo();
        // A missing nickname reads as "", which never equals "p0", "p1" and so on, so it counts as
        // a failure.
        if (!info.IsSuccess() ||
            info.Body().value(Reply::Json::json_pointer("/row/nickname"), "") != nickname)
          state.SkipWithError("read back failed");
      }
      state.PauseTiming();
    }
    fs::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ThousandAccountsCreatedAndReadBack)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A save point for a player holding 2,000 rows: 100 of them rewritten. Side by side in one run:
//   PerRowNoIndex    each row its own transaction, rows found without the (owner, id) index
//   PerRowIndexed    each row its own transaction, with the index
//   Batched          with the index, the 100 rows in one TableService::Batch
//   RawSqliteFloor   the same UPDATE text on a bare connection, prepared once, one transaction
constexpr int kHeldRows = 2000;
constexpr int kSavedRows = 100;
constexpr long long kFirstId = 638712345678900000LL;
// The raw SQL and the index name below spell this table out with their own prefixes, so a change
// here must be made there too.
constexpr const char* kTable = "WeaponItem_table";

// Which rows a save point rewrites: spread over the whole inventory.
int SavedRow(int k) {
  // The stride is 2000 / 100 = 20, so k = 0..99 gives rows 0, 20, ... 1980. Saving more rows than
  // are held would make the stride 0 and hit row 0 every time.
  return k * (kHeldRows / kSavedRows);
}

struct Player {
  explicit Player(bool indexed) : dir(FreshFolder("savepoint2000")), s(dir) {
    server = s.server.get();
    server->Accounts().FederationLogin(s.authority.Issue(Federation::Social, "bench"),
                                       Federation::Social);
    me = server->Accounts().GetUserInfo().Body()["row"]["inDate"];
    // One batch keeps the untimed setup from paying for 2,000 separate transactions.
    server->Tables().Batch([&] {
      for (int i = 0; i < kHeldRows; ++i) {
        Param p = ItemValues(i, 1);
        p.Add("id", std::to_string(kFirstId + i));
        server->Tables().Insert(kTable, p);
      }
    });
    // Dropped only after the inserts, so both variants hold the same rows and differ in the index
    // alone.
    if (!indexed) RawExec("DROP INDEX \"ix_t_WeaponItem_table_id\"");
  }
  ~Player() {
    // Closes the database before its folder is removed; harmless if the server was already reset.
    s.server.reset();
    fs::remove_all(dir);
  }
  void RawExec(const char* sql) const {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "game_server.db").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // `k` counts within the save point and is not the row number: k = 3 updates row 60, whose id is
  // kFirstId + 60.
  bool SaveRow(int k, int level) {
    const int i = SavedRow(k);
    const Where w = Where().Equal("userIndate", me).Equal("id", std::to_string(kFirstId + i));
    return server->Tables().Update(kTable, w, ItemValues(i, level)).IsSuccess();
  }

  // Must stay declared before `s`, whose constructor opens the database in this folder.
  fs::path dir;
  Server s;
  // Not owning: it dangles once s.server is reset, so SaveRow must not be called after that.
  GameServer* server = nullptr;
  std::string me;
};

void PerRow(benchmark::State& state, bool indexed) {
  Player p(indexed);
  int level = 1;
  for (auto _ : state) {
    ++level;
    for (int k = 0; k < kSavedRows; ++k)
      if (!p.SaveRow(k, level)) state.SkipWithError("update failed");
  }
}

void BM_SavePoint_PerRowNoIndex(benchmark::State& state) {
  PerRow(state, false);
}
void BM_SavePoint_PerRowIndexed(benchmark::State& state) {
  PerRow(state, true);
}

void BM_SavePoint_Batched(benchmark::State& state) {
  Player p(true);
  int level = 1;
  for (auto _ : state) {
    ++level;
    bool ok = true;
    const Reply batch = p.server->Tables().Batch([&] {
      // `&=` does not short-circuit, so all 100 rows are attempted even after one fails; the
      // batch's own reply is checked separately.
      for (int k = 0; k < kSavedRows; ++k) ok &= p.SaveRow(k, level);
    });
    if (!ok || !batch.IsSuccess()) state.SkipWithError("update failed");
  }
}

void BM_SavePoint_RawSqliteFloor(benchmark::State& state) {
  Player p(true);
  const std::string me = p.me;
  p.s.server.reset();  // the bare connection is the only one on the file
  sqlite3* db = nullptr;
  sqlite3_open((p.dir / "game_server.db").c_str(), &db);
  // This setting belongs to the connection, not the file, so it must be set here. In WAL mode
  // NORMAL skips the sync on each commit.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // The text the service builds for this update.
  const char* sql =
      "UPDATE \"t_WeaponItem_table\" SET \"itemcode\" = ?, \"exp\" = ?, \"parts\" = ?, "
      "\"level\" = ?, \"isCompleteItem\" = ?, \"value\" = ?, \"isLinkTool\" = ?, "
      "\"linkTools1\" = ?, \"linkTools2\" = ?, \"linkTools3\" = ?, \"linkTools4\" = ?, "
      "\"isNewCheck\" = ? WHERE owner = ? AND \"userIndate\" = ? AND \"id\" = ?";
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) state.SkipWithError("prepare");
  int level = 1;
  for (auto _ : state) {
    ++level;
    // Takes the write lock at once, and the 100 updates share a single commit.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int k = 0; k < kSavedRows; ++k) {
      const int i = SavedRow(k);
      const std::string id = std::to_string(kFirstId + i);
      // Parameters count from 1 in the order of the text: 1 to 12 are the SET columns, 13 to 15
      // the WHERE values.
      sqlite3_bind_text(s, 1, "WP_KMD_001", -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 2, level * 10);
      sqlite3_bind_int64(s, 3, 0);
      sqlite3_bind_int64(s, 4, level);
      sqlite3_bind_int64(s, 5, 1);
      sqlite3_bind_int64(s, 6, 0);
      sqlite3_bind_int64(s, 7, 0);
      for (int c = 8; c <= 11; ++c) sqlite3_bind_text(s, c, "0", -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 12, (i % 2) == 0 ? 1 : 0);
      sqlite3_bind_int64(s, 13, 1);  // the only account
      sqlite3_bind_text(s, 14, me.c_str(), -1, SQLITE_TRANSIENT);
      // `id` lives for one pass only, so SQLite is told to take its own copy.
      sqlite3_bind_text(s, 15, id.c_str(), -1, SQLITE_TRANSIENT);
      // An UPDATE that matches no row also ends in SQLITE_DONE; only the change count shows that
      // exactly one row was written.
      if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(db) != 1)
        state.SkipWithError("update failed");
      // Without the reset the next round's binds would be refused, as the statement has already
      // been stepped.
      sqlite3_reset(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// One set of options for the four variants, so their figures can be read side by side.
void SavePointRuns(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_SavePoint_PerRowNoIndex)->Apply(SavePointRuns);
BENCHMARK(BM_SavePoint_PerRowIndexed)->Apply(SavePointRuns);
BENCHMARK(BM_SavePoint_Batched)->Apply(SavePointRuns);
BENCHMARK(BM_SavePoint_RawSqliteFloor)->Apply(SavePointRuns);

}  // namespace
