// kxm-admin: the operator's console of the local game-server stand-in. Works on the same
// database file the game uses ("game_server.db" in the data folder).
//
//   kxm-admin [--data-dir DIR] accounts
//   kxm-admin [--data-dir DIR] mail-create --title T --item CODE [--count N] [--content C]
//             [--expires 2027-01-31T00:00:00Z] [--name-kor S] [--name-eng S] [--name-jap S]
//             [--name-rus S]
//   kxm-admin [--data-dir DIR] mail-list
//   kxm-admin [--data-dir DIR] prob-list
//   kxm-admin [--data-dir DIR] prob-set NAME CODE=PERCENT [CODE=PERCENT ...]
//   kxm-admin [--data-dir DIR] prob-import FILE
//   kxm-admin [--data-dir DIR] logs
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/app_paths.h"
#include "services/game_server/server_admin.h"
#include "services/game_server/server_database.h"

namespace {

using kx::svc::AdminPost;
using kx::svc::ProbabilityItem;
using kx::svc::ServerAdmin;

int Usage() {
  std::fprintf(stderr,
               "usage: kxm-admin [--data-dir DIR] COMMAND\n"
               "  accounts                     list accounts\n"
               "  mail-create --title T --item CODE [--count N] [--content C] [--expires UTC]\n"
               "              [--name-kor S] [--name-eng S] [--name-jap S] [--name-rus S]\n"
               "  mail-list                    list admin posts\n"
               "  prob-list                    list probability tables\n"
               "  prob-set NAME CODE=PERCENT...  replace a table's items\n"
               "  prob-import FILE             set every table of a JSON file\n"
               "  logs                         list game logs\n");
  return 2;
}

// "--key value" pairs after the command; false on a dangling key or an unknown one.
bool Options(const std::vector<std::string>& args, std::size_t from,
             const std::vector<std::string>& known, std::map<std::string, std::string>& out) {
  for (std::size_t i = from; i < args.size(); i += 2) {
    bool ok = false;
    for (const auto& k : known) ok |= args[i] == k;
    if (!ok || i + 1 >= args.size()) {
      std::fprintf(stderr, "kxm-admin: bad option %s\n", args[i].c_str());
      return false;
    }
    out[args[i]] = args[i + 1];
  }
  return true;
}

int MailCreate(ServerAdmin& admin, const std::vector<std::string>& args) {
  std::map<std::string, std::string> o;
  if (!Options(args, 1,
               {"--title", "--item", "--count", "--content", "--expires", "--name-kor",
                "--name-eng", "--name-jap", "--name-rus"},
               o))
    return 2;
  AdminPost post;
  post.title = o["--title"];
  post.itemCode = o["--item"];
  post.content = o["--content"];
  post.expirationDate = o["--expires"];
  post.itemName = {o["--name-kor"], o["--name-eng"], o["--name-jap"], o["--name-rus"]};
  if (o.count("--count")) {
    const std::string& c = o["--count"];
    auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), post.itemCount);
    if (ec != std::errc() || p != c.data() + c.size()) return Usage();
  }
  const std::string id = admin.CreatePost(post);
  if (id.empty()) {
    std::fprintf(stderr, "kxm-admin: post refused (title, item and a count of 1 or more needed)\n");
    return 1;
  }
  std::printf("%s\n", id.c_str());
  return 0;
}

int ProbSet(ServerAdmin& admin, const std::vector<std::string>& args) {
  if (args.size() < 3) return Usage();
  std::vector<ProbabilityItem> items;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const auto eq = args[i].rfind('=');
    if (eq == std::string::npos || eq == 0) return Usage();
    ProbabilityItem item;
    item.itemcode = args[i].substr(0, eq);
    try {
      std::size_t used = 0;
      const std::string number = args[i].substr(eq + 1);
      item.percent = std::stod(number, &used);
      if (used != number.size()) return Usage();
    } catch (...) {
      return Usage();
    }
    items.push_back(item);
  }
  if (!admin.SetTable(args[1], items)) {
    std::fprintf(stderr, "kxm-admin: table refused (plain name, percents of 0 or more)\n");
    return 1;
  }
  return 0;
}

int ProbImport(ServerAdmin& admin, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kxm-admin: cannot read %s\n", file.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const int set = admin.ImportTables(text.str());
  if (set < 0) {
    std::fprintf(stderr, "kxm-admin: %s is not a probability table file\n", file.c_str());
    return 1;
  }
  std::printf("%d tables set\n", set);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--data-dir") {
    kx::AppPaths::SetDataFolder(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage();

  ServerAdmin admin(kx::svc::ServerDatabase::DefaultPath().string());
  if (!admin.Valid()) {
    std::fprintf(stderr, "kxm-admin: cannot open %s\n",
                 kx::svc::ServerDatabase::DefaultPath().string().c_str());
    return 1;
  }
  const std::string& cmd = args[0];
  if (cmd == "accounts" && args.size() == 1) {
    for (const auto& a : admin.ListAccounts())
      std::printf("%s\t%s\t%s\t%s\n", a.inDate.c_str(), a.nickname.c_str(),
                  a.federation.empty() ? "guest" : a.federation.c_str(), a.createdAt.c_str());
    return 0;
  }
  if (cmd == "mail-create") return MailCreate(admin, args);
  if (cmd == "mail-list" && args.size() == 1) {
    for (const auto& p : admin.ListPosts())
      std::printf("%s\t%s\t%s x%d\texpires %s\n", p.inDate.c_str(), p.title.c_str(),
                  p.itemCode.c_str(), p.itemCount, p.expirationDate.c_str());
    return 0;
  }
  if (cmd == "prob-list" && args.size() == 1) {
    for (const auto& t : admin.ListTables()) {
      std::printf("%s\tfile %s\n", t.name.c_str(), t.fileId.c_str());
      for (const auto& it : t.items) std::printf("  %s\t%g\n", it.itemcode.c_str(), it.percent);
    }
    return 0;
  }
  if (cmd == "prob-set") return ProbSet(admin, args);
  if (cmd == "prob-import" && args.size() == 2) return ProbImport(admin, args[1]);
  if (cmd == "logs" && args.size() == 1) {
    for (const auto& l : admin.ListLogs())
      std::printf("%s\t%s\t%s\t%s\n", l.loggedAt.c_str(), l.accountInDate.c_str(),
                  l.logType.c_str(), l.params.c_str());
    return 0;
  }
  return Usage();
}
