// kxm-admin as an operator runs it: the built binary, its exit status and its exact lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/game_server/server_admin.h"

namespace {

namespace fs = std::filesystem;

// Starts the real binary through the shell and checks what it leaves behind: exit status, both
// output streams and the state of the database. Each test gets an empty folder, which holds the
// database and the captured streams and goes away afterwards. The fixture turns an argument list
// into a quoted command line and the result into an Outcome, and the refusal helper runs tables of
// bad command lines through it. Tests of refusals also list the stored data afterwards, since a
// refused command must leave it as it was.
struct Outcome {
  // Stays -1 when there is no ordinary exit status to report, a value no exit code can equal.
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Wraps an argument in single quotes so the shell passes spaces, double quotes and dollar signs
// through untouched. A single quote cannot stand inside such a string, so each one closes it, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class KxmAdmin : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test processes; tests within one process reuse the name, so the
    // folder is emptied before and after each.
    dir_ = fs::temp_directory_path() / ("kxm_admin_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Runs kxm-admin with `args` on this test's folder (after "--data-dir DIR" unless `bare`).
  Outcome Admin(const std::vector<std::string>& args, bool bare = false) {
    // The data folder goes in front of the caller's arguments, so an option passed first in args
    // still lands before the command word.
    std::string line = Quoted(KXM_ADMIN_PATH);
    if (!bare) line += " --data-dir " + Quoted(dir_.string());
    for (const auto& a : args) line += " " + Quoted(a);
    // The captures share the folder with the database and are overwritten by each run, so they are
    // read into the Outcome before another run can start.
    line +=
        " >" + Quoted((dir_ / "out.txt").string()) + " 2>" + Quoted((dir_ / "err.txt").string());
    const int raw = std::system(line.c_str());
    Outcome r;
    // system() returns a wait status, not the exit code: an exit with 2 has to be unpacked before
    // it compares equal to 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir_ / "out.txt");
    r.err = Slurp(dir_ / "err.txt");
    return r;
  }

  /// A database with one probability table, made as the game would make it.
  void SeedDatabase() {
    // The admin object is local, so it is destroyed before the test starts the binary on the same
    // file.
    kx::svc::ServerAdmin admin((dir_ / "game_server.db").string());
    // A fatal assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(admin.Valid());
    // The weights add up to 100, and the two codes are ones the tests reuse as known good items.
    ASSERT_TRUE(admin.SetTable("ALL_KMD_Nut", {{"BD_KMD_01_001", 60}, {"WP_KMD_004", 40}}));
  }

  /// One refused command line: its arguments after the command, the exit status and the
  /// first line on stderr.
  struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string firstErrorLine;
  };
  /// Runs `command` with each case's arguments and checks its refusal; a line that cannot be
  /// read (status 2) also shows the usage, a refused one (1) does not. Nothing goes to stdout.
  void ExpectRefusals(const std::string& command, const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
      std::vector<std::string> args = {command};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Outcome r = Admin(args);
      // Names the case in any failure below, since all cases share the same assertions.
      SCOPED_TRACE(c.firstErrorLine);
      EXPECT_EQ(r.status, c.status);
      // Only the first line is compared, because the usage text may follow it. With no newline,
      // find gives npos and substr takes the whole text.
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstErrorLine);
      EXPECT_EQ(r.out, "");
      // Compares two booleans, so it fails both when the usage is missing at status 2 and when it
      // appears at status 1.
      EXPECT_EQ(r.err.find("usage: kxm-admin") != std::string::npos, c.status == 2);
    }
  }

  fs::path dir_;
};

TEST_F(KxmAdmin, HelpExitsZeroAndAMissingDatabaseIsMadeOnlyWhenAsked) {
  // Run bare, so help has to work without a data folder.
  const Outcome help = Admin({"--help"}, true);
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(help.out.rfind("usage: kxm-admin", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  // A folder that SetUp did not create, standing for a mistyped path.
  const fs::path typo = dir_ / "dataa";
  const Outcome refused = Admin({"--data-dir", typo.string(), "accounts"}, true);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kxm-admin: no database at " + (typo / "game_server.db").string() +
                             " (pass --create to make one)\n");
  // The refusal must not leave even the empty folder behind.
  EXPECT_FALSE(fs::exists(typo));

  const Outcome made = Admin({"--create", "accounts"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "(none)\n");
  EXPECT_TRUE(fs::exists(dir_ / "game_server.db"));
  // The database now exists, so these runs do without --create, and each list is still empty.
  for (const char* list : {"mail-list", "prob-list", "logs", "accounts"}) {
    const Outcome r = Admin({list});
    EXPECT_EQ(r.status, 0) << list << r.err;
    EXPECT_EQ(r.out, "(none)\n") << list;
  }
}

TEST_F(KxmAdmin, MailCreateRefusesEachBadArgumentWithItsReason) {
  SeedDatabase();
  // Most rows start from a valid title and item and spoil one thing, so the message can be tied to
  // that argument. The count 99999999999 is all digits but above 2147483647, so it tests the range
  // and not the parsing.
  ExpectRefusals(
      "mail-create",
      {
          {{"--title", "Gift", "--item", "WP_NOPE_999"},
           1,
           "kxm-admin: unknown item code \"WP_NOPE_999\" (not in the game's item tables)"},
          {{"--title", "Gift", "--item", "Stella"},
           1,
           "kxm-admin: unknown item code \"Stella\" (not in the game's item tables)"},
          {{"--title", "Gift", "--item", "WP_KMD_004", "--expires", "tomorrow"},
           2,
           "kxm-admin: --expires must be a UTC time such as 2027-01-31T00:00:00Z, not "
           "\"tomorrow\""},
          {{"--title", "Gift", "--item", "WP_KMD_004", "--expires", "2001-01-01T00:00:00Z"},
           1,
           "kxm-admin: --expires 2001-01-01T00:00:00Z is not in the future"},
          {{"--title", "Gift", "--item", "WP_KMD_004", "--count", "abc"},
           2,
           "kxm-admin: --count must be a whole number from 1 to 2147483647, not \"abc\""},
          {{"--title", "Gift", "--item", "WP_KMD_004", "--count", "0"},
           2,
           "kxm-admin: --count must be a whole number from 1 to 2147483647, not \"0\""},
          {{"--title", "Gift", "--item", "WP_KMD_004", "--count", "99999999999"},
           2,
           "kxm-admin: --count must be a whole number from 1 to 2147483647, not \"99999999999\""},
          {{"--item", "WP_KMD_004"}, 2, "kxm-admin: mail-create needs a --title"},
          {{"--title", "Gift"}, 2, "kxm-admin: mail-create needs an --item code"},
          {{"--title", "Gift", "--item"}, 2, "kxm-admin: --item needs a value"},
          {{"--title", "A", "--title", "B", "--item", "WP_KMD_004"},
           2,
           "kxm-admin: --title is given twice"},
          {{"--title", "Gift", "--colour", "red"},
           2,
           "kxm-admin: unknown option --colour for mail-create"},
      });
  // None of the refused lines may have stored a mail before failing.
  EXPECT_EQ(Admin({"mail-list"}).out, "(none)\n");

  // The accepted counterpart: the same title and item with a good count and expiry, showing that
  // the refusals came from the spoiled arguments.
  const Outcome made = Admin({"mail-create", "--title", "Gift", "--item", "WP_KMD_004", "--count",
                              "3", "--expires", "2099-01-31T00:00:00Z"});
  ASSERT_EQ(made.status, 0) << made.err;
  // The first line of stdout is the new mail's id, which the listing must repeat.
  const std::string id = made.out.substr(0, made.out.find('\n'));
  EXPECT_EQ(Admin({"mail-list"}).out,
            id + "\tGift\tWP_KMD_004 x3\texpires 2099-01-31T00:00:00.000Z\n");
}

TEST_F(KxmAdmin, ProbSetRefusesUnknownTablesCodesAndPercentsNotAddingUpTo100) {
  SeedDatabase();
  // Taken after seeding, so the comparison after the refusals covers the seeded table's contents.
  const std::string before = Admin({"prob-list"}).out;
  // Each row fails for one reason. 50 and 49.5 give 99.5, just under the total; -5 and 105 do add
  // up to 100, so only the check on the sign can refuse them.
  ExpectRefusals(
      "prob-set",
      {
          {{"ALL_KMD_Nutt", "BD_KMD_01_001=100"},
           1,
           "kxm-admin: no probability table \"ALL_KMD_Nutt\" (prob-list shows them)"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001=50", "WP_KMD_004=49.5"},
           1,
           "kxm-admin: the percents add up to 99.5, not 100"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001=50", "WP_KMD_004=60"},
           1,
           "kxm-admin: the percents add up to 110, not 100"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001=50", "BD_NOPE=50"},
           1,
           "kxm-admin: unknown item code \"BD_NOPE\" (not in the game's item tables)"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001=50", "BD_KMD_01_001=50"},
           1,
           "kxm-admin: item code \"BD_KMD_01_001\" is given twice"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001=half"},
           2,
           "kxm-admin: the percent of \"BD_KMD_01_001=half\" must be a number of 0 or more"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001=-5", "WP_KMD_004=105"},
           2,
           "kxm-admin: the percent of \"BD_KMD_01_001=-5\" must be a number of 0 or more"},
          {{"ALL_KMD_Nut", "BD_KMD_01_001"}, 2, "kxm-admin: \"BD_KMD_01_001\" is not CODE=PERCENT"},
          {{"ALL_KMD_Nut"}, 2, "kxm-admin: prob-set needs a table name and CODE=PERCENT items"},
      });
  EXPECT_EQ(Admin({"prob-list"}).out, before);  // nothing made, nothing replaced

  // 70 and 30 make 100. Stella is accepted as a code here, although mail-create refuses it as an
  // item, so the two commands do not share one rule for codes.
  const Outcome set = Admin({"prob-set", "ALL_KMD_Nut", "BD_KMD_01_001=70", "Stella=30"});
  EXPECT_EQ(set.status, 0) << set.err;
  const std::string after = Admin({"prob-list"}).out;
  // Looks for the two rows as adjacent lines in this order, leaving the table's heading free.
  EXPECT_NE(after.find("  BD_KMD_01_001\t70\n  Stella\t30\n"), std::string::npos) << after;
}

TEST_F(KxmAdmin, UnknownCommandsAndStrayArgumentsShowTheUsage) {
  SeedDatabase();
  // Kept apart from the refusal helper, which puts a command first: here one row has an option in
  // that place and one has no arguments beyond the data folder.
  for (const auto& [args, line] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"acounts"}, "kxm-admin: unknown command acounts"},
           {{"accounts", "all"}, "kxm-admin: accounts takes no arguments"},
           {{"prob-import"}, "kxm-admin: prob-import needs one FILE"},
           {{"--verbose", "accounts"}, "kxm-admin: unknown option --verbose"},
           {{}, "kxm-admin: no command given"}}) {
    const Outcome r = Admin(args);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), line);
    EXPECT_NE(r.err.find("usage: kxm-admin"), std::string::npos) << line;
  }
}

}  // namespace
