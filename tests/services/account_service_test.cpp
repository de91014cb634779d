// Logins, tokens, linking, nicknames, account info, server time, status, version and game logs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/debug.h"
#include "services/game_server/server_admin.h"
#include "services/game_server/server_database.h"
#include "services/signin/game_services_signin.h"
#include "services/signin/local_identity.h"
#include "services/signin/social_login.h"
#include "tests/services/server_fixture.h"

namespace kx::svc::test {
namespace {

namespace fs = std::filesystem;

// Each test can swap in its own server by assigning server_, for instance to use a database file
// instead of the fixture's default.
class Accounts : public ServerFixture {
 protected:
  // Looks the service up through server_ on each call, so it follows a test that replaces the
  // server. A reference kept across such a replacement would dangle.
  AccountService& A() { return server_->Accounts(); }
  // Sends a rename and runs one frame of deliveries to get its answer. The default Reply has an
  // empty status code, which is how the check before delivery tells "no answer yet" from a
  // refusal.
  Reply Nick(const std::string& nick) {
    Reply got;
    A().CreateNickname(nick, [&](const Reply& r) { got = r; });
    EXPECT_TRUE(got.StatusCode().empty());  // never answered inside the call
    queue_.DeliverPending();
    return got;
  }
};

// The process id keeps test processes running side by side out of each other's folder, and
// remove_all clears what an earlier run may have left. Two calls with the same name in one process
// give the same folder, emptied again. The caller deletes it.
fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kxm_svc_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps the bytes as they are on disk, which matters when a database file is searched.
// A file that can't be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Accounts, GuestLoginAnswersNextFrameAndReturnsToTheSameAccount) {
  Reply first;
  A().GuestLogin([&](const Reply& r) { first = r; });
  EXPECT_FALSE(first.IsSuccess());
  queue_.DeliverPending();
  ASSERT_TRUE(first.IsSuccess());
  // inDate serves as the account's identity here: two logins reached the same account when their
  // inDate values match.
  const std::string inDate = A().GetUserInfo().Body()["row"]["inDate"];
  const std::string guestId = A().GetGuestId();
  EXPECT_EQ(A().GetUserInfo().Body()["row"]["guestId"], guestId);

  // Logout ends the session but does not forget the guest, so the next GuestLogin finds the old
  // account instead of making a new one.
  A().Logout();
  EXPECT_EQ(A().GetUserInfo().StatusCode(), status::kNotLoggedIn);
  A().GuestLogin([](const Reply&) {});
  queue_.DeliverPending();
  EXPECT_EQ(A().GetUserInfo().Body()["row"]["inDate"], inDate);
}

TEST_F(Accounts, SavedTokenLogsInAfterARestartAndIsKeptPrivate) {
  const fs::path dir = TempFolder("token");
  GameServerOptions o;
  o.databasePath = (dir / "game_server.db").string();
  o.credentialsFile = dir / "server_credentials.json";
  // Replaces the fixture's server with one whose database and credentials live in files, since
  // both must outlast the server object.
  server_ = MakeServer(o);
  server_->Initialize(nullptr);
  // No login has happened yet, so there is no saved token to use.
  EXPECT_EQ(server_->Accounts().LoginWithToken().StatusCode(), status::kNotLoggedIn);
  // Empties the recent log lines first, so that the later search covers what the login itself
  // writes.
  Debug::ClearRecent();
  // A null callback is allowed: the login still takes effect, only nobody is told.
  server_->Accounts().GuestLogin(nullptr);
  queue_.DeliverPending();
  const std::string inDate = server_->Accounts().GetUserInfo().Body()["row"]["inDate"];

  struct stat st {};
  ASSERT_EQ(::stat(o.credentialsFile.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode. 0600 means read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string saved = nlohmann::json::parse(ReadAll(o.credentialsFile))["token"];
  ASSERT_FALSE(saved.empty());
  for (const auto& line : Debug::RecentLines()) EXPECT_EQ(line.find(saved), std::string::npos);
  // Only the token's hash is on the server.
  server_.reset();
  // The server had to be destroyed before this read: with write-ahead logging, recent rows may sit
  // in a side file until the last connection closes, and the main file alone would not show them.
  EXPECT_EQ(ReadAll(o.databasePath).find(saved), std::string::npos);

  server_ = MakeServer(o);  // a later run
  server_->Initialize(nullptr);
  queue_.DeliverPending();
  // Token login answers directly through its return value, unlike GuestLogin, so no delivery is
  // needed before the check.
  ASSERT_TRUE(server_->Accounts().LoginWithToken().IsSuccess());
  EXPECT_EQ(server_->Accounts().GetUserInfo().Body()["row"]["inDate"], inDate);
  // Each login rotates the token: the old one no longer works.
  const std::string rotated = nlohmann::json::parse(ReadAll(o.credentialsFile))["token"];
  EXPECT_NE(rotated, saved);
  // Puts the first token back in place of the rotated one. The temporary stream closes at the end
  // of this statement, so the file is complete before the next server reads it.
  std::ofstream(o.credentialsFile) << nlohmann::json{{"token", saved}, {"guestId", ""}}.dump();
  server_ = MakeServer(o);
  server_->Initialize(nullptr);
  queue_.DeliverPending();
  EXPECT_EQ(server_->Accounts().LoginWithToken().StatusCode(), status::kNotLoggedIn);
  server_.reset();
  fs::remove_all(dir);
}

// Follows one identity from sign-in to account, then tries tokens that must be refused.
TEST_F(Accounts, SignInTokensAreVerifiedBeforeAnyLogin) {
  GameServicesSignIn gpgs(queue_, authority_, "player-1");
  gpgs.Configure(true, true, false);
  gpgs.Initialize();
  gpgs.Activate();
  // There is no token until Authenticate has succeeded, and the answer is an empty string, not an
  // error.
  EXPECT_EQ(gpgs.GetIdToken(), "");
  bool authed = false;
  gpgs.Authenticate([&](bool ok) { authed = ok; });
  queue_.DeliverPending();
  ASSERT_TRUE(authed);
  const std::string token = gpgs.GetIdToken();
  ASSERT_TRUE(A().FederationLogin(token, Federation::GameServices, "gpgs").IsSuccess());
  const std::string inDate = A().GetUserInfo().Body()["row"]["inDate"];
  // Same identity, a new token: the same account.
  ASSERT_TRUE(A().FederationLogin(gpgs.GetIdToken(), Federation::GameServices, "gpgs").IsSuccess());
  EXPECT_EQ(A().GetUserInfo().Body()["row"]["inDate"], inDate);

  TokenAuthority other;  // tokens signed with another key
  std::string forged = token;
  // Changes the last character to one that surely differs: 'a' becomes 'b', and anything else
  // becomes 'a'.
  forged[forged.size() - 1] = forged.back() == 'a' ? 'b' : 'a';
  // A lifetime of minus one second makes the token expired from the moment it is issued, so the
  // test needs no waiting.
  const std::string expired =
      authority_.Issue(Federation::GameServices, "player-1", std::chrono::seconds(-1));
  // The five cases are an altered token, one signed with another key, an expired one, an empty
  // one, and a well-signed one issued for a different federation.
  for (const std::string& bad : {forged, other.Issue(Federation::GameServices, "player-1"), expired,
                                 std::string(), authority_.Issue(Federation::Social, "player-1")}) {
    EXPECT_EQ(A().FederationLogin(bad, Federation::GameServices, "gpgs").StatusCode(),
              status::kNotLoggedIn);
  }
  gpgs.ScriptFailure();
  gpgs.SignOut();
  // authed is still true from the first sign-in, so finding it false afterwards proves that the
  // callback ran and reported the failure.
  gpgs.Authenticate([&](bool ok) { authed = ok; });
  queue_.DeliverPending();
  EXPECT_FALSE(authed);
}

TEST(LocalIdentityFile, IsMadeOnceAndReadableOnlyByTheUser) {
  const fs::path dir = TempFolder("identity");
  const std::string id = LocalIdentity::LoadOrCreate(dir / "signin_identity");
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(LocalIdentity::LoadOrCreate(dir / "signin_identity"), id);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "signin_identity").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A different path gives a different id, so the value is made per file and not derived from the
  // user or the machine.
  EXPECT_NE(LocalIdentity::LoadOrCreate(dir / "other"), id);
  fs::remove_all(dir);
}

TEST_F(Accounts, AGuestAccountLinksToASignInIdentityOnce) {
  SocialLogin social(queue_, authority_, "fb-7");
  social.Init(nullptr, nullptr);
  queue_.DeliverPending();
  std::vector<bool> shown;
  // The second callback records whether the game is shown: false when the login covers it and true
  // when it returns, which is the order checked below.
  social.Init([] {}, [&](bool s) { shown.push_back(s); });
  queue_.DeliverPending();
  SocialLoginResult result;
  social.LogInWithReadPermissions({"public_profile", "email"},
                                  [&](const SocialLoginResult& r) { result = r; });
  // Drains the queue however many frames the login takes, where DeliverPending would run just one.
  queue_.DeliverAll();
  ASSERT_TRUE(social.IsLoggedIn());
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(result.grantedPermissions, (std::vector<std::string>{"public_profile", "email"}));

  A().GuestLogin(nullptr);
  queue_.DeliverPending();
  const std::string guest = A().GetUserInfo().Body()["row"]["inDate"];
  // Linking attaches the identity to the current guest account and keeps its inDate. A second
  // attempt on the linked account is a conflict.
  ASSERT_TRUE(A().ChangeToFederation(social.AccessTokenText(), Federation::Social).IsSuccess());
  EXPECT_EQ(A().ChangeToFederation(social.AccessTokenText(), Federation::Social).StatusCode(),
            status::kConflict);
  A().Logout();
  // Signing in with the identity alone now reaches the former guest account, which proves that the
  // link was stored and no new account was made.
  ASSERT_TRUE(A().FederationLogin(social.AccessTokenText(), Federation::Social).IsSuccess());
  EXPECT_EQ(A().GetUserInfo().Body()["row"]["inDate"], guest);

  // Another guest cannot take the same identity.
  A().Logout();
  LoginAs("someone-else");
  EXPECT_EQ(A().ChangeToFederation(social.AccessTokenText(), Federation::Social).StatusCode(),
            status::kConflict);

  social.ScriptNextLogin(SocialLogin::Outcome::Cancelled);
  social.LogInWithReadPermissions({"public_profile"},
                                  [&](const SocialLoginResult& r) { result = r; });
  queue_.DeliverAll();
  EXPECT_TRUE(result.cancelled);
  // A cancelled login also ends the earlier one: its token is gone, not kept as a fallback.
  EXPECT_FALSE(social.IsLoggedIn());
  EXPECT_EQ(social.AccessTokenText(), "");
}

TEST_F(Accounts, NicknamesAnswer400ForBadFormatAnd409ForDuplicates) {
  LoginAs("alice");
  ASSERT_TRUE(Nick("Alice").IsSuccess());
  EXPECT_EQ(A().GetUserInfo().Body()["row"]["nickname"], "Alice");
  EXPECT_TRUE(Nick("Alice").IsSuccess());  // one's own name again is fine

  // The text is a valid nickname of 18 characters. It must be stored letter for letter, which
  // shows that names reach the database as data and not as part of a statement.
  const std::string injection = "');DROP TABLE t;--";  // fits in 20 characters
  LoginAs("bob");
  // An account without a nickname has a JSON null here, not an empty string.
  EXPECT_TRUE(A().GetUserInfo().Body()["row"]["nickname"].is_null());
  struct Case {
    std::string nick;
    const char* code;
  };
  // The cases run in order on one account, and the injection text must stay last because the check
  // after the loop reads the nickname left by the last accepted rename. Twenty letters pass and 21
  // fail, which pins the length limit. The bytes ff and fe never occur in valid UTF-8.
  for (const Case& c :
       {Case{"", status::kBadRequest}, Case{" Bob", status::kBadRequest},
        Case{"Bob ", status::kBadRequest}, Case{"B\nob", status::kBadRequest},
        Case{std::string(21, 'b'), status::kBadRequest}, Case{"\xff\xfe", status::kBadRequest},
        Case{"Alice", status::kConflict}, Case{std::string(20, 'b'), status::kOk},
        Case{"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4", status::kOk}, Case{injection, status::kOk}}) {
    SCOPED_TRACE(c.nick);
    EXPECT_EQ(Nick(c.nick).StatusCode(), c.code);
  }
  EXPECT_EQ(A().GetUserInfo().Body()["row"]["nickname"], injection);
  Reply changed;
  A().UpdateNickname("Alice", [&](const Reply& r) { changed = r; });
  queue_.DeliverPending();
  EXPECT_EQ(changed.StatusCode(), status::kConflict);
}

// A name with an invisible character looks like another player's: every control and format
// character is refused, wherever it stands, and visible neighbours of those ranges stay allowed.
TEST_F(Accounts, NicknamesWithInvisibleCharactersAnswer400) {
  // "Alice" is taken first, so each name tried below looks like an existing player's. The expected
  // answer is still 400, not 409, as the format is what is wrong.
  LoginAs("alice");
  ASSERT_TRUE(Nick("Alice").IsSuccess());
  LoginAs("mallory");
  // Encodes one code point as UTF-8, six bits to each continuation byte. For example, 0x200B takes
  // the three-byte branch: 0xE0 | 2, 0x80 | 0 and 0x80 | 0x0B give E2 80 8B. It does not check its
  // input, so pass valid code points only.
  auto utf8 = [](char32_t cp) {
    std::string out;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
  };
  // The list includes code points of two, three and four encoded bytes, such as 0x00AD, 0x200B and
  // 0xE0041, so a check that works on single bytes or 16-bit units would fail.
  const char32_t invisible[] = {0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B,
                                0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069,
                                0xFEFF, 0x00AD, 0x2060, 0x061C, 0x0085, 0x009F, 0xE0041};
  for (char32_t cp : invisible) {
    // Inside, in front and behind: trimming the ends alone would miss the first, and a check of
    // the inside alone would miss the others.
    for (const std::string& nick :
         {"Al" + utf8(cp) + "ice", utf8(cp) + "Alice", "Alice" + utf8(cp)}) {
      // The name would look normal in a failure message, so the trace prints the code point in
      // hex.
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(cp));
      const Reply r = Nick(nick);
      EXPECT_EQ(r.StatusCode(), status::kBadRequest);
    }
  }
  // Still null, so none of the refused names was stored.
  EXPECT_TRUE(A().GetUserInfo().Body()["row"]["nickname"].is_null());
  // 0x00AE directly follows the refused 0x00AD, and 0x2010 follows 0x200F, so a range made one too
  // wide shows up here.
  for (char32_t cp : {char32_t{0x00AE}, char32_t{0x2010}, char32_t{0x2030}, char32_t{0xFF21}})
    EXPECT_TRUE(Nick("Bob" + utf8(cp)).IsSuccess()) << static_cast<std::uint32_t>(cp);
}

TEST_F(Accounts, SlowAnswersArriveTheGivenFramesLater) {
  LoginAs("alice");
  // The 3 is the number of extra frames on top of the usual next-frame answer: three deliveries
  // bring nothing and the fourth brings the reply.
  server_->Faults().Arm(FaultKind::Slow, "CreateNickname", 1, 3);
  Reply got;
  A().CreateNickname("Late", [&](const Reply& r) { got = r; });
  for (int frame = 0; frame < 3; ++frame) {
    queue_.DeliverPending();
    EXPECT_TRUE(got.StatusCode().empty()) << frame;
  }
  queue_.DeliverPending();
  EXPECT_TRUE(got.IsSuccess());
}

TEST_F(Accounts, ServerTimeStatusVersionAndGameLogs) {
  const Reply time = server_->GetServerTime();
  ASSERT_TRUE(time.IsSuccess());
  // An exact time can be expected because the fixture's server runs on a fixed clock.
  EXPECT_EQ(time.Body()["utcTime"], "2026-12-27T05:00:00.000Z");
  // Status, version and type are strings even where they look like numbers. These queries also
  // work before any login, unlike InsertLog below.
  EXPECT_EQ(server_->GetServerStatus().Body()["serverStatus"], "0");
  EXPECT_EQ(server_->GetLatestVersion().Body()["version"], "1.0.0");
  EXPECT_EQ(server_->GetLatestVersion().Body()["type"], "1");

  EXPECT_EQ(
      server_->InsertLog("purchase_log", Param().Add("product_ID", "starcandy_42")).StatusCode(),
      status::kNotLoggedIn);
  const std::string me = LoginAs("alice");
  ASSERT_TRUE(
      server_->InsertLog("purchase_log", Param().Add("product_ID", "starcandy_42")).IsSuccess());
  EXPECT_EQ(server_->InsertLog("", Param()).StatusCode(), status::kBadRequest);
}

TEST_F(Accounts, OperatorToolSeesAccountsAndLogsOnTheSameFile) {
  const fs::path dir = TempFolder("admin");
  GameServerOptions o;
  o.databasePath = (dir / "game_server.db").string();
  server_ = MakeServer(o);
  server_->Initialize(nullptr);
  queue_.DeliverPending();
  const std::string me = LoginAs("alice");
  ASSERT_TRUE(
      server_->InsertLog("first_clear_retry_log", Param().Add("Chapter_1_1", "2")).IsSuccess());
  // Opens the same file while the server still has it open, as an operator would during play.
  ServerAdmin admin(o.databasePath);
  ASSERT_TRUE(admin.Valid());
  struct stat st {};
  ASSERT_EQ(::stat(o.databasePath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Write-ahead logging lets one connection read while another writes, which this shared use
  // relies on.
  EXPECT_EQ(ServerDatabase::Open(o.databasePath)->JournalMode(), "wal");
  const auto accounts = admin.ListAccounts();
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].inDate, me);
  EXPECT_EQ(accounts[0].federation, "social");
  const auto logs = admin.ListLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].accountInDate, me);
  EXPECT_EQ(logs[0].logType, "first_clear_retry_log");
  // Each logged value is stored wrapped in its type, here "S" for a string.
  EXPECT_EQ(logs[0].params, R"({"Chapter_1_1":{"S":"2"}})");
  EXPECT_EQ(logs[0].loggedAt.substr(0, 10), "2026-12-27");
  server_.reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kx::svc::test
