// Several processes on one database file, as when the operator tool runs beside the game or two
// copies of the game share a data folder: every insert and login must succeed and row ids stay
// unique per table. Batched save points keep every row and reply.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/callback_queue.h"
#include "services/game_server/game_server.h"
#include "services/game_server/server_admin.h"
#include "services/signin/token_authority.h"
#include "tests/services/server_fixture.h"

namespace kx::svc::test {
namespace {

namespace fs = std::filesystem;

constexpr int kGames = 4;
constexpr int kRowsPerGame = 40;
constexpr int kPostsByOperator = 40;
// A child that has not finished by then is stuck on a lock: it fails instead of hanging.
constexpr unsigned kChildLimitSeconds = 60;

Param ItemRow(int i) {
  Param p;
  p.Add("id", std::to_string(638712345678900000LL + i)).Add("itemcode", "WP_KMD_001");
  p.Add("exp", 0).Add("parts", 0).Add("level", 1).Add("isCompleteItem", true).Add("value", 0);
  p.Add("isLinkTool", false).Add("linkTools1", "0").Add("linkTools2", "0");
  p.Add("linkTools3", "0").Add("linkTools4", "0").Add("isNewCheck", false);
  return p;
}

// One game: logs a new account in and inserts its rows and logs. Returns the failures.
int PlayAsGame(const fs::path& dir, int n) {
  CallbackQueue queue;
  TokenAuthority authority([] { return FixedNow(); });
  GameServerOptions o;
  o.databasePath = (dir / "game_server.db").string();
  o.probabilityContent = "none.json";
  o.now = [] { return FixedNow(); };  // every process on the same millisecond: worst case
  o.seed = 100 + static_cast<std::uint64_t>(n);
  GameServer server(queue, authority, o);
  bool ready = false;
  server.Initialize([&](const Reply& r) { ready = r.IsSuccess(); });
  queue.DeliverPending();
  if (!ready) return 1000;
  const std::string token = authority.Issue(Federation::Social, "player-" + std::to_string(n));
  int failures = 0;
  if (!server.Accounts().FederationLogin(token, Federation::Social).IsSuccess()) return 1000;
  for (int i = 0; i < kRowsPerGame; ++i) {
    failures += server.Tables().Insert("WeaponItem_table", ItemRow(i)).IsSuccess() ? 0 : 1;
    failures += server.InsertLog("play", Param().Add("i", i)).IsSuccess() ? 0 : 1;
  }
  return failures;
}

// The operator tool, posting mail meanwhile.
int PostAsOperator(const fs::path& dir) {
  ServerAdmin admin((dir / "game_server.db").string());
  if (!admin.Valid()) return 1000;
  int failures = 0;
  for (int i = 0; i < kPostsByOperator; ++i) {
    AdminPost post;
    post.title = "Gift " + std::to_string(i);
    post.itemCode = "WP_KMD_001";
    post.itemCount = 1;
    post.expirationDate = "2099-01-01T00:00:00Z";
    failures += admin.CreatePost(post).empty() ? 1 : 0;
  }
  return failures;
}

std::vector<std::string> Column(const fs::path& file, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

TEST(SharedDatabase, GamesAndTheOperatorToolInsertingAtOnceAllSucceedWithUniqueIds) {
  const fs::path dir = fs::temp_directory_path() / ("kxm_shared_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // Lay the file out first, so that the children race on rows, not on the schema.
    ServerAdmin admin((dir / "game_server.db").string());
    ASSERT_TRUE(admin.Valid());
  }
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int n = 0; n <= kGames; ++n) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(kChildLimitSeconds);
      ::close(start[1]);
      char go;
      if (::read(start[0], &go, 1) < 0) ::_exit(100);  // returns 0 once the parent lets go
      const int failures = n == kGames ? PostAsOperator(dir) : PlayAsGame(dir, n);
      ::_exit(failures > 100 ? 100 : failures);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);  // all start together
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
    EXPECT_TRUE(WIFEXITED(status))
        << "child " << i << " died (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "failed calls in child " << i;
    }
  }

  const fs::path file = dir / "game_server.db";
  EXPECT_EQ(Column(file, "SELECT inDate FROM accounts").size(), std::size_t{kGames});
  const auto rows = Column(file, "SELECT inDate FROM t_WeaponItem_table");
  EXPECT_EQ(rows.size(), std::size_t{kGames * kRowsPerGame});
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());
  const auto logs = Column(file, "SELECT loggedAt FROM game_logs");
  EXPECT_EQ(logs.size(), std::size_t{kGames * kRowsPerGame});
  EXPECT_EQ(std::set<std::string>(logs.begin(), logs.end()).size(), logs.size());
  EXPECT_EQ(Column(file, "SELECT inDate FROM admin_posts").size(), std::size_t{kPostsByOperator});
  for (const auto& id : rows) EXPECT_TRUE(ParseUtcText(id)) << id;  // still "inDate" text
  fs::remove_all(dir);
}

class Batches : public ServerFixture {};

// A batch changes nothing about the calls inside it: same replies, same rows; a failing call
// inside leaves the others in place; a refused batch runs nothing.
TEST_F(Batches, CallsInsideABatchAnswerAndStoreAsTheyWouldAlone) {
  LoginAs("alice");
  TableService& t = server_->Tables();
  std::vector<Reply> replies;
  const Reply batch = t.Batch([&] {
    replies.push_back(t.Insert("WeaponItem_table", ItemRow(1)));
    replies.push_back(t.Insert("WeaponItem_table", ItemRow(2)));
    replies.push_back(t.Insert("NoSuch_table", ItemRow(3)));
    replies.push_back(t.Update("WeaponItem_table", Where().Equal("id", "638712345678900001"),
                               Param().Add("level", 7)));
    replies.push_back(t.Delete("WeaponItem_table", Where().Equal("id", "638712345678900099")));
    t.Batch([&] { replies.push_back(t.Insert("WeaponItem_table", ItemRow(4))); });
  });
  EXPECT_TRUE(batch.IsSuccess());
  ASSERT_EQ(replies.size(), 6u);
  EXPECT_TRUE(replies[0].IsSuccess());
  EXPECT_TRUE(replies[1].IsSuccess());
  EXPECT_EQ(replies[2].StatusCode(), status::kBadRequest);
  EXPECT_TRUE(replies[3].IsSuccess());
  EXPECT_EQ(replies[4].StatusCode(), status::kNoRow);
  EXPECT_TRUE(replies[5].IsSuccess());
  EXPECT_NE(replies[0].Body()["inDate"], replies[1].Body()["inDate"]);

  const Reply read = t.Get("WeaponItem_table", Where(), 0);
  ASSERT_TRUE(read.IsSuccess());
  const auto& rows = read.Body()["rows"];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["level"]["N"], "7");
  EXPECT_EQ(rows[0]["inDate"]["S"], replies[0].Body()["inDate"]);

  server_->Accounts().Logout();
  bool ran = false;
  EXPECT_EQ(t.Batch([&] { ran = true; }).StatusCode(), status::kNotLoggedIn);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kx::svc::test
