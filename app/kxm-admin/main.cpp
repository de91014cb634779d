// kxm-admin: the operator's console of the local game-server stand-in. Works on the same
// database file the game uses ("game_server.db" in the data folder).
//
//   kxm-admin [--data-dir DIR] [--create] accounts
//   kxm-admin [--data-dir DIR] mail-create --title T --item CODE [--count N] [--content C]
//             [--expires 2027-01-31T00:00:00Z] [--name-kor S] [--name-eng S] [--name-jap S]
//             [--name-rus S]
//   kxm-admin [--data-dir DIR] mail-list
//   kxm-admin [--data-dir DIR] prob-list
//   kxm-admin [--data-dir DIR] prob-set NAME CODE=PERCENT [CODE=PERCENT ...]
//   kxm-admin [--data-dir DIR] prob-import FILE
//   kxm-admin [--data-dir DIR] logs
//
// Exit status: 0 done, 1 refused or failed (one "kxm-admin: ..." line on stderr saying why),
// 2 a command line that cannot be read (the reason, then the usage).
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/resources.h"
#include "foundation/tables/resource_manager.h"
#include "services/game_server/server_admin.h"
#include "services/game_server/server_database.h"
#include "services/game_server/time_text.h"
#include "state/back_end_manager.h"

namespace {

using kx::svc::AdminPost;
using kx::svc::ProbabilityItem;
using kx::svc::ServerAdmin;

// Percents of a table must add up to 100; the shipped tables carry rounding in the 13th digit.
constexpr double kPercentTolerance = 1e-6;

// Printed to stderr after a BadLine reason, or alone to stdout for --help. Run holds the real list
// of commands, so a new one has to be entered in both places.
constexpr const char* kUsage =
    "usage: kxm-admin [--data-dir DIR] [--create] COMMAND\n"
    "  --data-dir DIR               the game's data folder (default: the game's own)\n"
    "  --create                     make the database when the folder has none\n"
    "  --help                       show this text\n"
    "commands:\n"
    "  accounts                     list accounts\n"
    "  mail-create --title T --item CODE [--count N] [--content C] [--expires UTC]\n"
    "              [--name-kor S] [--name-eng S] [--name-jap S] [--name-rus S]\n"
    "                               post an item to every player (UTC like 2027-01-31T00:00:00Z)\n"
    "  mail-list                    list admin posts\n"
    "  prob-list                    list probability tables\n"
    "  prob-set NAME CODE=PERCENT...  replace a table's items (percents adding up to 100)\n"
    "  prob-import FILE             set every table of a JSON file\n"
    "  logs                         list game logs\n";

// One refusal line; status 1.
int Refuse(const std::string& why) {
  // Adds the newline itself, so callers pass bare text. They return the result directly, which
  // carries the status up to main.
  std::fprintf(stderr, "kxm-admin: %s\n", why.c_str());
  return 1;
}

// A command line that cannot be read: the reason and the usage; status 2.
int BadLine(const std::string& why) {
  // No newline follows the usage because kUsage ends with its own.
  std::fprintf(stderr, "kxm-admin: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// An empty list still prints one line, so that it can be told from a command that did nothing. The
// status stays 0.
void PrintNoneWhenEmpty(bool empty) {
  if (empty) std::printf("(none)\n");
}

// The game's item tables, loaded on first use by the commands that name items. Owned by main,
// so that they go before the engine's object registry at exit.
class GameTables final {
 public:
  /// nullptr (and a refusal line) when the tables cannot be read.
  const ResourceManager* Get() {
    // Set before the load, so a failure is neither retried nor reported twice: later calls just
    // return nullptr.
    if (!tried_) {
      tried_ = true;
      auto loaded = std::make_unique<ResourceManager>();
      // Echo is back on before the refusal is printed. It is turned on regardless of how it was
      // set earlier.
      kx::Debug::SetEcho(false);  // the load's own lines are not the operator's business
      // Only a complete load is kept. A failed one is destroyed with `loaded`, and tables_ stays
      // null, which is what the callers test.
      if (loaded->LoadAll()) tables_ = std::move(loaded);
      kx::Debug::SetEcho(true);
      if (!tables_)
        Refuse("the game's tables could not be read from " + kx::Resources::Root().string());
    }
    // Still owned here: callers may use the pointer only as long as this object lives.
    return tables_.get();
  }

 private:
  std::unique_ptr<ResourceManager> tables_;
  bool tried_ = false;
};

// "--key value" pairs after the command. Empty when fine, else why not.
std::string Options(const std::string& command, const std::vector<std::string>& args,
                    std::size_t from, const std::set<std::string>& known,
                    std::map<std::string, std::string>& out) {
  // Each round takes a key at i and its value at i + 1. The value is not examined, so "--title
  // --item X" stores "--item" as the title and then stops at X as an unknown option.
  for (std::size_t i = from; i < args.size(); i += 2) {
    const std::string& key = args[i];
    if (!known.count(key)) return "unknown option " + key + " for " + command;
    if (i + 1 >= args.size()) return key + " needs a value";
    // emplace does not overwrite: for a repeated key it keeps the first value and reports false.
    if (!out.emplace(key, args[i + 1]).second) return key + " is given twice";
  }
  return {};
}

// Checks run from cheap to costly: the command line, the expiry time, then the item code, which
// needs the game's tables. CreatePost comes last, so a refused command stores nothing.
int MailCreate(ServerAdmin& admin, GameTables& game, const std::vector<std::string>& args) {
  std::map<std::string, std::string> o;
  const std::string bad = Options(args[0], args, 1,
                                  {"--title", "--item", "--count", "--content", "--expires",
                                   "--name-kor", "--name-eng", "--name-jap", "--name-rus"},
                                  o);
  if (!bad.empty()) return BadLine(bad);
  // operator[] adds an empty entry for a missing key, so an absent option and an empty one are
  // refused alike. --count and --expires must not be read this way before their o.count tests
  // below, or they would look as if given.
  if (o["--title"].empty()) return BadLine("mail-create needs a --title");
  if (o["--item"].empty()) return BadLine("mail-create needs an --item code");
  AdminPost post;
  post.title = o["--title"];
  post.itemCode = o["--item"];
  post.content = o["--content"];
  // The order of this list decides which slot each name lands in. A name that was not given is an
  // empty string.
  post.itemName = {o["--name-kor"], o["--name-eng"], o["--name-jap"], o["--name-rus"]};
  if (o.count("--count")) {
    const std::string& c = o["--count"];
    // The number must use up the whole text: "5x" parses as 5 but stops at the x, and an empty
    // text gives an error code. "0" parses and then fails the lower bound.
    auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), post.itemCount);
    if (ec != std::errc() || p != c.data() + c.size() || post.itemCount < 1)
      return BadLine("--count must be a whole number from 1 to " +
                     std::to_string(std::numeric_limits<std::int32_t>::max()) + ", not \"" + c +
                     "\"");
  }
  // Without the option the post keeps the default expiry of AdminPost.
  if (o.count("--expires")) {
    const std::string& e = o["--expires"];
    // The parsed time serves only for the checks; the post gets the text as it was typed.
    const auto when = kx::svc::ParseUtcText(e);
    if (!when)
      return BadLine("--expires must be a UTC time such as 2027-01-31T00:00:00Z, not \"" + e +
                     "\"");
    // A time equal to the present is refused too. This is status 1, not 2, because the line itself
    // could be read.
    if (*when <= std::chrono::system_clock::now())
      return Refuse("--expires " + e + " is not in the future");
    post.expirationDate = e;
  }
  // Loaded this late so that a bad command line does not pay for it. Get has already printed the
  // reason for a failure, so only the status is returned.
  const ResourceManager* tables = game.Get();
  if (!tables) return 1;
  if (!BackEndManager::IsGrantableCode(*tables, post.itemCode))
    return Refuse("unknown item code \"" + post.itemCode + "\" (not in the game's item tables)");
  // The id is the command's only output on stdout, so a script can pick it up. An empty id means
  // failure.
  const std::string id = admin.CreatePost(post);
  if (id.empty()) return Refuse("the post could not be stored");
  std::printf("%s\n", id.c_str());
  return 0;
}

// Replaces the whole item list of one existing table. Every item and the total are checked before
// SetTable is called, so a mistake in the last item leaves the table as it was.
int ProbSet(ServerAdmin& admin, GameTables& game, const std::vector<std::string>& args) {
  // Three words at least: the command, the table name and one item.
  if (args.size() < 3) return BadLine("prob-set needs a table name and CODE=PERCENT items");
  const std::string& name = args[1];
  bool known = false;
  // The name must match an existing table exactly; a misspelt one is refused instead of being
  // passed on to SetTable.
  for (const auto& t : admin.ListTables()) known |= t.name == name;
  if (!known) return Refuse("no probability table \"" + name + "\" (prob-list shows them)");

  const ResourceManager* tables = game.Get();
  if (!tables) return 1;
  std::vector<ProbabilityItem> items;
  std::set<std::string> seen;
  double total = 0;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Splits at the last "=", so a code may contain one itself: "A=B=5" is code "A=B" with percent
    // 5. Position 0 would mean an empty code.
    const auto eq = arg.rfind('=');
    if (eq == std::string::npos || eq == 0) return BadLine("\"" + arg + "\" is not CODE=PERCENT");
    ProbabilityItem item;
    item.itemcode = arg.substr(0, eq);
    const std::string number = arg.substr(eq + 1);
    const char* end = number.data() + number.size();
    auto [p, ec] = std::from_chars(number.data(), end, item.percent);
    // from_chars also reads "inf" and "nan", hence the isfinite test. A NaN would pass both the
    // test for negatives and the check of the total, since comparisons with it are false.
    if (number.empty() || ec != std::errc() || p != end || !std::isfinite(item.percent) ||
        item.percent < 0)
      return BadLine("the percent of \"" + arg + "\" must be a number of 0 or more");
    if (!seen.insert(item.itemcode).second)
      return Refuse("item code \"" + item.itemcode + "\" is given twice");
    // Codes from the general data list are accepted here as well, a test that mail-create does not
    // make.
    if (!BackEndManager::IsGrantableCode(*tables, item.itemcode) &&
        !tables->generalInfo.dicGeneralDataList.contains(item.itemcode))
      return Refuse("unknown item code \"" + item.itemcode + "\" (not in the game's item tables)");
    total += item.percent;
    items.push_back(item);
  }
  // Three times 33.3333333 gives 99.9999999, which is off by 1e-7 and passes. Three times 33.3
  // gives 99.9, which is off by 0.1 and is refused.
  if (std::abs(total - 100.0) > kPercentTolerance) {
    char sum[32];
    std::snprintf(sum, sizeof sum, "%g", total);
    return Refuse(std::string("the percents add up to ") + sum + ", not 100");
  }
  if (!admin.SetTable(name, items)) return Refuse("the table could not be stored");
  return 0;
}

// Hands the file's text to ImportTables in one piece. A negative result means the text was not
// accepted; otherwise it is the number of tables set, and 0 still counts as success.
int ProbImport(ServerAdmin& admin, const std::string& file) {
  // Binary mode keeps the bytes as they are, without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refuse("cannot read " + file);
  std::stringstream text;
  text << in.rdbuf();
  const int set = admin.ImportTables(text.str());
  if (set < 0) return Refuse(file + " is not a probability table file");
  std::printf("%d tables set\n", set);
  return 0;
}

// Picks the command and returns the exit status. args must not be empty, which main has ensured,
// and args[0] is the command itself, so a size of 1 means no arguments.
int Run(ServerAdmin& admin, GameTables& game, const std::vector<std::string>& args) {
  const std::string& cmd = args[0];
  auto noArguments = [&] { return args.size() == 1; };
  if (cmd == "accounts") {
    if (!noArguments()) return BadLine("accounts takes no arguments");
    const auto accounts = admin.ListAccounts();
    // Columns are separated by tabs. An account without a federation is shown as "guest", so that
    // the column is not left blank.
    for (const auto& a : accounts)
      std::printf("%s\t%s\t%s\t%s\n", a.inDate.c_str(), a.nickname.c_str(),
                  a.federation.empty() ? "guest" : a.federation.c_str(), a.createdAt.c_str());
    PrintNoneWhenEmpty(accounts.empty());
    return 0;
  }
  if (cmd == "mail-create") return MailCreate(admin, game, args);
  if (cmd == "mail-list") {
    if (!noArguments()) return BadLine("mail-list takes no arguments");
    const auto posts = admin.ListPosts();
    for (const auto& p : posts)
      std::printf("%s\t%s\t%s x%d\texpires %s\n", p.inDate.c_str(), p.title.c_str(),
                  p.itemCode.c_str(), p.itemCount, p.expirationDate.c_str());
    PrintNoneWhenEmpty(posts.empty());
    return 0;
  }
  if (cmd == "prob-list") {
    if (!noArguments()) return BadLine("prob-list takes no arguments");
    const auto tables = admin.ListTables();
    for (const auto& t : tables) {
      std::printf("%s\tfile %s\n", t.name.c_str(), t.fileId.c_str());
      // Items are indented under their table's line, which tells the two kinds of line apart.
      for (const auto& it : t.items) std::printf("  %s\t%g\n", it.itemcode.c_str(), it.percent);
    }
    PrintNoneWhenEmpty(tables.empty());
    return 0;
  }
  if (cmd == "prob-set") return ProbSet(admin, game, args);
  if (cmd == "prob-import") {
    if (args.size() != 2) return BadLine("prob-import needs one FILE");
    return ProbImport(admin, args[1]);
  }
  if (cmd == "logs") {
    if (!noArguments()) return BadLine("logs takes no arguments");
    const auto logs = admin.ListLogs();
    for (const auto& l : logs)
      std::printf("%s\t%s\t%s\t%s\n", l.loggedAt.c_str(), l.accountInDate.c_str(),
                  l.logType.c_str(), l.params.c_str());
    PrintNoneWhenEmpty(logs.empty());
    return 0;
  }
  return BadLine("unknown command " + cmd);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is looked for in every position and before all other work, so it succeeds even on an
  // otherwise bad line and touches no database.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  bool create = false;
  std::filesystem::path dataDir;
  // Global options count only in front of the command. In "accounts --create" the loop stops at
  // "accounts", and that command then refuses the extra word. If --data-dir is repeated, the last
  // folder wins.
  while (!args.empty() && args[0].starts_with("--")) {
    if (args[0] == "--create") {
      create = true;
      args.erase(args.begin());
    } else if (args[0] == "--data-dir") {
      if (args.size() < 2) return BadLine("--data-dir needs a folder");
      dataDir = args[1];
      args.erase(args.begin(), args.begin() + 2);
    } else {
      return BadLine("unknown option " + args[0]);
    }
  }
  if (args.empty()) return BadLine("no command given");

  // A misspelt folder must not quietly become a new, empty server.
  // (The folder is looked at before anything could make it.)
  const std::filesystem::path path =
      dataDir.empty() ? kx::svc::ServerDatabase::DefaultPath() : dataDir / "game_server.db";
  // With an error code the file calls do not throw on a system error; a path that cannot be
  // examined counts as having no database.
  std::error_code ec;
  if (!create && !std::filesystem::is_regular_file(path, ec))
    return Refuse("no database at " + path.string() + " (pass --create to make one)");
  // The result is not looked at here; whether the database could be opened is asked of Valid()
  // below.
  if (create) std::filesystem::create_directories(path.parent_path(), ec);
  ServerAdmin admin(path.string());
  if (!admin.Valid()) return Refuse("cannot open " + path.string());
  // Nothing is read yet: only mail-create and prob-set call Get, so the listing commands work
  // without the game's tables.
  GameTables game;
  return Run(admin, game, args);
}
