// The game-server stand-in on a database file in WAL mode: a server-mode save point that
// rewrites 100 item rows, and 1,000 accounts created and read back.
#include <benchmark/benchmark.h>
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

fs::path FreshFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() /
                       (std::string("kxm_bench_") + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Server {
  explicit Server(const fs::path& dir) {
    GameServerOptions o;
    o.databasePath = (dir / "game_server.db").string();
    o.probabilityContent = "none.json";
    server = std::make_unique<GameServer>(queue, authority, o);
    server->Initialize(nullptr);
    queue.DeliverPending();
  }
  CallbackQueue queue;
  TokenAuthority authority;
  std::unique_ptr<GameServer> server;
};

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
    const std::string me = s.server->Accounts().GetUserInfo().Body()["row"]["inDate"];
    for (int i = 0; i < 100; ++i) {
      Param p = ItemValues(i, 1);
      p.Add("id", std::to_string(638712345678900000LL + i));
      s.server->Tables().Insert("WeaponItem_table", p);
    }
    int level = 1;
    for (auto _ : state) {
      ++level;
      for (int i = 0; i < 100; ++i) {
        const Where w =
            Where().Equal("userIndate", me).Equal("id", std::to_string(638712345678900000LL + i));
        const Reply r = s.server->Tables().Update("WeaponItem_table", w, ItemValues(i, level));
        if (!r.IsSuccess()) state.SkipWithError("update failed");
      }
    }
  }
  fs::remove_all(dir);
}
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
      state.ResumeTiming();
      for (int i = 0; i < 1000; ++i) {
        const std::string subject = std::string("player-").append(std::to_string(i));
        AccountService& a = s.server->Accounts();
        if (!a.FederationLogin(s.authority.Issue(Federation::Social, subject), Federation::Social)
                 .IsSuccess())
          state.SkipWithError("login failed");
        const std::string nickname = std::string("p").append(std::to_string(i));
        a.CreateNickname(nickname, nullptr);
        s.queue.DeliverPending();
        const Reply info = a.GetUserInfo();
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

}  // namespace
