// Probability tables and draws; admin mail and its receipts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/io/resources.h"
#include "services/game_server/server_admin.h"
#include "tests/services/server_fixture.h"

namespace kx::svc::test {
namespace {

using Json = nlohmann::ordered_json;

// Tests here replace the server with one seeded from a table file, then log in again on it,
// because draws need a login.
class Draws : public ServerFixture {
 protected:
  void SetUp() override {
    // Must come before any server is made, so that content paths resolve inside the test data
    // folder.
    Resources::SetRoot(KXM_TEST_DATA_DIR);
    ServerFixture::SetUp();
  }
  // The resource root is shared by the whole process, so it is reset to keep later tests from
  // reading this folder.
  void TearDown() override { Resources::SetRoot({}); }

  std::unique_ptr<GameServer> Seeded(const std::string& content) {
    GameServerOptions o;
    o.probabilityContent = content;
    auto s = MakeServer(o);
    s->Initialize(nullptr);
    return s;
  }

  // Maps each table name to its selected file id, which is the handle that Draw and DrawMany take.
  // The id is text although it is tagged "N". The check is an EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  std::map<std::string, std::string> Cards(GameServer& s) {
    const Reply r = s.Probability().GetCardList();
    EXPECT_TRUE(r.IsSuccess());
    std::map<std::string, std::string> out;
    for (const auto& card : r.Body()["rows"])
      out[card["probabilityName"]["S"]] = card["selectedProbabilityFileId"]["N"];
    return out;
  }
};

TEST_F(Draws, SeededTablesAreListedWithNonZeroFileIds) {
  server_ = Seeded("services/probability_tables.json");
  LoginAs("alice");
  const auto cards = Cards(*server_);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_NE(cards.at("ALL_KMD_Nut"), "0");
  EXPECT_NE(cards.at("ALL_Tool_Star"), cards.at("ALL_KMD_Nut"));

  // A missing file and a malformed one end the same way: the server still starts and the card list
  // succeeds with no rows.
  for (const char* content : {"services/missing.json", "services/probability_tables_bad.json"}) {
    SCOPED_TRACE(content);
    server_ = Seeded(content);
    LoginAs("alice");
    EXPECT_TRUE(Cards(*server_).empty());  // a clean "no tables" state
  }
}

TEST_F(Draws, WeightedDrawsFollowThePercentsOverManyTrials) {
  server_ = Seeded("services/probability_tables.json");
  LoginAs("alice");
  const std::string file = Cards(*server_).at("ALL_KMD_Nut");
  constexpr int kTrials = 20000;
  std::map<std::string, int> counts;
  // Draws in 200 calls of 100, the largest count that DrawMany accepts.
  for (int drawn = 0; drawn < kTrials; drawn += 100) {
    const Reply r = server_->Probability().DrawMany(file, 100);
    ASSERT_TRUE(r.IsSuccess());
    ASSERT_EQ(r.Body()["elements"].size(), 100u);
    for (const auto& e : r.Body()["elements"]) ++counts[e["itemcode"]["S"]];
  }
  const std::map<std::string, double> expected{
      {"WP_KMD_001", 0.50}, {"WP_KMD_002", 0.30}, {"WP_KMD_003", 0.15}, {"WP_KMD_004", 0.05}};
  // Uses count and not [], which would add the code to the map.
  EXPECT_EQ(counts.count("WP_KMD_005"), 0u);  // percent 0 is never drawn
  for (const auto& [code, p] : expected) {
    // Standard deviation of a binomial count. For 0.50 it is sqrt(20000 * 0.5 * 0.5), about 70.7,
    // so the count may be about 283 away from 10000. For 0.05 it is about 30.8, so about 123 away
    // from 1000. Four deviations make a chance failure very rare.
    const double sigma = std::sqrt(kTrials * p * (1 - p));
    // A code that was never drawn counts as 0 here, which is far outside the band and fails.
    EXPECT_NEAR(counts[code], kTrials * p, 4 * sigma) << code;
  }
  // A single draw answers with "element", an object, while DrawMany answers with "elements", an
  // array.
  const Reply one = server_->Probability().Draw(file);
  ASSERT_TRUE(one.IsSuccess());
  EXPECT_TRUE(one.Body()["element"]["itemcode"]["S"].is_string());
}

TEST_F(Draws, DrawRequestsAreChecked) {
  server_ = Seeded("services/probability_tables.json");
  const std::string file = [&] {
    LoginAs("alice");
    return Cards(*server_).at("ALL_Tool_Star");
  }();
  // Zero is a valid count and gives an empty list. The accepted range is 0 to 100, so -1 and 101
  // are refused.
  EXPECT_EQ(server_->Probability().DrawMany(file, 0).Body()["elements"].size(), 0u);
  EXPECT_EQ(server_->Probability().DrawMany(file, -1).StatusCode(), status::kBadRequest);
  EXPECT_EQ(server_->Probability().DrawMany(file, 101).StatusCode(), status::kBadRequest);
  EXPECT_EQ(server_->Probability().Draw("999").StatusCode(), status::kNoRow);
  // A file id that looks like SQL matches no table and is answered just like the unknown id above.
  EXPECT_EQ(server_->Probability().Draw("1 OR 1=1").StatusCode(), status::kNoRow);
  server_->Accounts().Logout();
  // The file id is still valid, so the refusal comes from the missing login alone.
  EXPECT_EQ(server_->Probability().Draw(file).StatusCode(), status::kNotLoggedIn);
}

TEST_F(Draws, AnEditedTableGetsANewSelectedFile) {
  server_ = Seeded("services/probability_tables.json");
  LoginAs("alice");
  const std::string before = Cards(*server_).at("ALL_Tool_Star");
  // With one item in the table only one result is possible, so the draw below can be checked
  // exactly.
  ASSERT_TRUE(server_->Probability().SetTable("ALL_Tool_Star", {{"TO_WP_039", 1}}));
  const std::string after = Cards(*server_).at("ALL_Tool_Star");
  EXPECT_NE(after, before);
  EXPECT_EQ(server_->Probability().Draw(after).Body()["element"]["itemcode"]["S"], "TO_WP_039");
  // A malformed name, a negative percent and an empty item list each make SetTable return false.
  EXPECT_FALSE(server_->Probability().SetTable("bad name;", {{"X", 1}}));
  EXPECT_FALSE(server_->Probability().SetTable("ALL_Tool_Star", {{"X", -1}}));
  EXPECT_FALSE(server_->Probability().SetTable("ALL_Tool_Star", {}));
}

class Mail : public ServerFixture {
 protected:
  // Returns the new post's id. Without an expiry date the server sets one, 30 days after the fixed
  // now, as the shape test below checks.
  std::string Post(const std::string& title, const std::string& expires = {}) {
    AdminPost p;
    p.title = title;
    p.content = "Thanks for playing";
    p.itemCode = "IT_StarCandy_001";
    p.itemCount = 100;
    // The order matters: the first name is returned as itemName_KOR and the last as itemName_RUS.
    p.itemName = {"별사탕", "Star candy", "スターキャンディ", "Звёздная конфета"};
    p.expirationDate = expires;
    return server_->Mail().CreatePost(p);
  }
  // Fetches the current account's open posts. The answer must not come inside the call, so the
  // status is checked as empty before the frame is delivered.
  Json List() {
    Reply got;
    server_->Mail().GetPostList([&](const Reply& r) { got = r; });
    EXPECT_TRUE(got.StatusCode().empty());
    queue_.DeliverPending();
    EXPECT_TRUE(got.IsSuccess());
    return got.Body()["fromAdmin"];
  }
};

TEST_F(Mail, PostListHasTheShapeTheGameReads) {
  LoginAs("alice");
  EXPECT_TRUE(List().empty());
  const std::string id = Post("Welcome");
  ASSERT_FALSE(id.empty());
  Post("Old", "2026-12-01T00:00:00.000Z");  // expired before the fixed now
  const Json posts = List();
  ASSERT_EQ(posts.size(), 1u);
  const Json& post = posts[0];
  // A post's inDate is also its id, the value that CreatePost returned and ReceivePost takes.
  EXPECT_EQ(post["inDate"]["S"], id);
  EXPECT_EQ(post["title"]["S"], "Welcome");
  EXPECT_EQ(post["content"]["S"], "Thanks for playing");
  EXPECT_EQ(post["expirationDate"]["S"], "2027-01-26T05:00:00.000Z");
  EXPECT_EQ(post["itemCount"]["N"], "100");
  // ordered_json keeps members in the order they were written, so begin() is the first one. A map
  // sorted by key could put another member there and break such reads.
  const Json& reward = post["item"].begin().value();  // read by position, as the game does
  EXPECT_EQ(reward["ItemCode"].begin().value(), "IT_StarCandy_001");
  EXPECT_EQ(reward["itemName_KOR"].begin().value(), "별사탕");
  EXPECT_EQ(reward["itemName_RUS"].begin().value(), "Звёздная конфета");
}

TEST_F(Mail, EachAccountReceivesAPostOnce) {
  const std::string id = Post("Welcome");
  LoginAs("alice");
  const Reply taken = server_->Mail().ReceivePost(id);
  ASSERT_TRUE(taken.IsSuccess());
  EXPECT_EQ(taken.Body()["itemCount"]["N"], "100");
  // A post already taken is a conflict, while an id that never existed, as below, has no row.
  EXPECT_EQ(server_->Mail().ReceivePost(id).StatusCode(), status::kConflict);
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(server_->Mail().ReceivePost("2026-01-01T00:00:00.000Z").StatusCode(), status::kNoRow);

  LoginAs("bob");  // another account still has it
  ASSERT_EQ(List().size(), 1u);
  Post("Second");
  const Reply all = server_->Mail().ReceiveAllPosts();
  ASSERT_TRUE(all.IsSuccess());
  EXPECT_EQ(all.Body()["received"].size(), 2u);
  // With nothing left to take, the bulk call answers "no row", while asking for one taken post by
  // id still gives a conflict.
  EXPECT_EQ(server_->Mail().ReceiveAllPosts().StatusCode(), status::kNoRow);
  EXPECT_EQ(server_->Mail().ReceivePost(id).StatusCode(), status::kConflict);
}

TEST_F(Mail, OperatorToolPostsReachTheGameOnTheSameFile) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("kxm_svc_mail_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  GameServerOptions o;
  o.databasePath = (dir / "game_server.db").string();
  server_ = MakeServer(o);
  server_->Initialize(nullptr);
  queue_.DeliverPending();
  LoginAs("alice");
  {
    // The tool works on the file while the server is running, and the block closes it before the
    // game reads. The server must see the changes without a restart.
    ServerAdmin admin(o.databasePath);
    AdminPost p;
    p.title = "From the console";
    p.itemCode = "Mark";
    p.itemCount = 30;
    EXPECT_FALSE(admin.CreatePost(p).empty());
    // A count of zero is refused with an empty id, so the list below holds just the first post.
    p.itemCount = 0;
    EXPECT_TRUE(admin.CreatePost(p).empty());
    // ImportTables returns the number of tables it took in, or -1 when the whole text is refused.
    EXPECT_EQ(admin.ImportTables(R"({"tables":[{"probabilityName":"ALL_General_Star",
        "items":[{"itemcode":"Mark","percent":100}]}]})"),
              1);
    EXPECT_EQ(admin.ImportTables("{"), -1);
    // A number beyond a double is a refused file, not a crash of the console.
    EXPECT_EQ(admin.ImportTables(R"({"tables":[{"probabilityName":"ALL_General_Star",
        "items":[{"itemcode":"Mark","percent":1e999}]}]})"),
              -1);
  }
  const Json posts = List();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["title"]["S"], "From the console");
  const Reply cards = server_->Probability().GetCardList();
  // One row is left, so the two refused imports neither added a table nor removed the good one.
  ASSERT_EQ(cards.Body()["rows"].size(), 1u);
  EXPECT_EQ(cards.Body()["rows"][0]["probabilityName"]["S"], "ALL_General_Star");
  // Destroys the server, and with it the open database, before its folder is deleted.
  server_.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kx::svc::test
