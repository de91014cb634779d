// Per-player tables: round trips, paging, failed reads, owner enforcement and the whitelist.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/services/server_fixture.h"

namespace kx::svc::test {
namespace {

using Json = nlohmann::ordered_json;

// Exercises the table calls of a logged-in account on the fixture's in-memory server. The calls
// take no account argument: LoginAs sets the current one, and the service limits each request to
// that account's rows. Schema tables are addressed with a Where filter and private tables by row
// id. Results are judged by status code and by typed cells, in which a number reads as {"N": "5"}
// and text as {"S": "5"}.
class Tables : public ServerFixture {
 protected:
  TableService& T() { return server_->Tables(); }
};

// A full item row in which only the id and code vary. It leaves out userIndate, so the service has
// to fill in the owner. The update test relies on level starting at 1.
Param ItemRow(const std::string& id, const std::string& code) {
  Param p;
  p.Add("id", id).Add("itemcode", code).Add("exp", 0).Add("parts", 3).Add("level", 1);
  p.Add("isCompleteItem", true).Add("value", 0).Add("isLinkTool", false);
  p.Add("linkTools1", "0").Add("linkTools2", "0").Add("linkTools3", "0").Add("linkTools4", "0");
  p.Add("isNewCheck", false);
  return p;
}

// A table and the cells to write to it, compared with what is read back.
struct RoundTrip {
  const char* table;
  Param values;
};

TEST_F(Tables, EveryKindOfSchemaTableReadsBackWhatWasWritten) {
  const std::string me = LoginAs("alice");
  std::vector<RoundTrip> cases;
  {
    Param p;
    p.Add("userIndate", me).Add("wpFirstLevelUp", true);
    p.Add("chapter1Clear",
          std::vector<bool>{true, false, true, false, false, false, false, false, false, true});
    p.Add("isFIrstInAppPurchase", true);
    cases.push_back({"UserState_table", p});
  }
  {
    Param p;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would come back as
    // 9007199254740992. Sent as text, it keeps its last digit.
    p.Add("userIndate", me).Add("exp", 12).Add("gold", "9007199254740993").Add("cash", "0");
    p.Add("canFull", false).Add("maxCan", 30);
    cases.push_back({"User_asset", p});
  }
  cases.push_back({"WeaponItem_table", ItemRow("638712345678901234", "WP_KMD_001")});
  {
    Param p;
    p.Add("stageKey", "Chapter_1_1").Add("stageDataType", 3).Add("number", 2);
    p.Add("dialogueKey", "");
    cases.push_back({"StageData_table", p});
  }
  {
    Param p;
    p.Add("stageKey", "Stage_1_1").Add("stageQuestType1", 4).Add("stageQuestValue1", 0);
    p.Add("isClear", false);
    cases.push_back({"Stage_table", p});
  }
  {
    Param p;
    // "key" and "index" are SQL keywords, so this row also checks that columns with such names can
    // be written and read.
    p.Add("intervalType", 2).Add("key", "Main_WP_1").Add("questType", 0).Add("isClear", false);
    p.Add("index", 0);
    cases.push_back({"QuestInfo_table", p});
  }
  {
    Param p;
    // A list of numbers, next to the list of booleans in the first case; the order of the elements
    // counts in the comparison.
    p.Add("dailyCount", std::vector<std::int32_t>{1, 0, 0, 2, 0, 0});
    p.Add("nowMapClearCount", 7);
    cases.push_back({"QuestCountV2_table", p});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const Reply ins = T().Insert(c.table, c.values);
    ASSERT_TRUE(ins.IsSuccess()) << ins.ToString();
    const Reply got = T().Get(c.table, Where().Equal("userIndate", me), 10);
    ASSERT_TRUE(got.IsSuccess()) << got.ToString();
    const Json& row = got.Body()["rows"][0];
    EXPECT_EQ(row["inDate"]["S"], ins.Body()["inDate"]);
    EXPECT_EQ(row["userIndate"]["S"], me);  // filled in when the caller left it out
    // Both sides carry the type tag along with the value, so a number that came back as text would
    // fail here even with the same digits.
    for (auto it = c.values.Values().begin(); it != c.values.Values().end(); ++it)
      EXPECT_EQ(row[it.key()], it.value()) << it.key();
  }
}

TEST_F(Tables, UpdateAndDeleteActOnTheFilteredRowsOnly) {
  const std::string me = LoginAs("alice");
  ASSERT_TRUE(T().Insert("ToolItem_table", ItemRow("1", "TO_WP_019")).IsSuccess());
  ASSERT_TRUE(T().Insert("ToolItem_table", ItemRow("2", "TO_WP_039")).IsSuccess());
  // Both conditions must hold, so of the two rows only the one with id 2 matches.
  const Where one = Where().Equal("userIndate", me).Equal("id", "2");
  ASSERT_TRUE(T().Update("ToolItem_table", one, Param().Add("level", 5)).IsSuccess());
  const Reply r = T().Get("ToolItem_table", Where().Equal("userIndate", me), 10);
  ASSERT_EQ(r.Body()["rows"].size(), 2u);
  // Rows come back in the order they were inserted, so index 0 is the row that the update must
  // leave alone.
  EXPECT_EQ(r.Body()["rows"][0]["level"]["N"], "1");
  EXPECT_EQ(r.Body()["rows"][1]["level"]["N"], "5");

  ASSERT_TRUE(T().Delete("ToolItem_table", one).IsSuccess());
  // The same filter now matches nothing, which is reported as a failed call with kNoRow, not as a
  // success that deleted zero rows.
  EXPECT_EQ(T().Delete("ToolItem_table", one).StatusCode(), status::kNoRow);
  // An empty Where selects all rows of the current account.
  EXPECT_EQ(T().Get("ToolItem_table", Where(), 10).Body()["rows"].size(), 1u);
  // A column written later by a single-column update appears only from then on.
  ASSERT_TRUE(T().Insert("UserState_table", Param().Add("isFIrstInAppPurchase", true)).IsSuccess());
  // The two names differ only in the case of one letter (FI and Fi) and are separate columns. A
  // column never written is missing from the row altogether.
  EXPECT_FALSE(Reply::JsonContains(T().Get("UserState_table", Where(), 1).Body()["rows"][0],
                                   "isFirstInAppPurchase"));
  ASSERT_TRUE(T().Update("UserState_table", Where(), Param().Add("isFirstInAppPurchase", false))
                  .IsSuccess());
  // A stored false is returned as a cell, so it can be told apart from a column that was never
  // written.
  EXPECT_EQ(T().Get("UserState_table", Where(), 1).Body()["rows"][0]["isFirstInAppPurchase"],
            Json({{"BOOL", false}}));
}

TEST_F(Tables, PrivateTablesRoundTripByRowId) {
  LoginAs("alice");
  Param assemble;
  assemble.Add("generalIdL", "11").Add("bodyId", "638712345678901234");
  // The pairs are given with Slot_2 first, and the text compared below expects that order, so the
  // map must not be sorted by key. The second value is the smallest 64-bit integer, carried as
  // text.
  assemble.Add("weaponsId", std::vector<std::pair<std::string, std::string>>{
                                {"Slot_2", "5"}, {"Slot_1", "-9223372036854775808"}});
  const Reply ins = T().InsertPrivate("Assemble_table", assemble);
  ASSERT_TRUE(ins.IsSuccess());
  const std::string rowId = ins.Body()["inDate"];
  Reply got = T().GetPrivate("Assemble_table");
  ASSERT_TRUE(got.IsSuccess());
  const Json& row = got.Body()["rows"][0];
  EXPECT_EQ(row["inDate"]["S"], rowId);
  EXPECT_EQ(row["weaponsId"].dump(),
            R"({"M":{"Slot_2":{"S":"5"},"Slot_1":{"S":"-9223372036854775808"}}})");

  // Writing an empty map replaces the old one instead of merging into it. The cell stays as
  // {"M":{}}, and bodyId, which the update does not name, keeps its value.
  ASSERT_TRUE(T().UpdatePrivate(
                     "Assemble_table", rowId,
                     Param().Add("weaponsId", std::vector<std::pair<std::string, std::string>>{}))
                  .IsSuccess());
  got = T().GetPrivate("Assemble_table");
  EXPECT_EQ(got.Body()["rows"][0]["weaponsId"].dump(), R"({"M":{}})");
  EXPECT_EQ(got.Body()["rows"][0]["bodyId"]["S"], "638712345678901234");
  ASSERT_TRUE(T().DeletePrivate("Assemble_table", rowId).IsSuccess());
  EXPECT_EQ(T().GetPrivate("Assemble_table").StatusCode(), status::kNoRow);
}

TEST_F(Tables, PagingReturnsEveryRowOnceWhateverTheLimit) {
  const std::string me = LoginAs("alice");
  constexpr int kRows = 250;
  for (int i = 0; i < kRows; ++i) {
    ASSERT_TRUE(
        T().Insert("Item_table", ItemRow(std::to_string(i), "IT_StarCandy_001")).IsSuccess());
    ASSERT_TRUE(
        T().InsertPrivate("Collection_table", Param().Add("collectionCode", std::to_string(i)))
            .IsSuccess());
  }
  // The limit asked for, and the number of rows the first page must then hold.
  struct Case {
    bool privateTable;
    int limit;
    int firstPage;
  };
  // A limit of 1000 is cut to 100, and 0 means 10. The 250 rows need several pages in every case:
  // with 100 to a page they split into 100, 100 and 50. With 10 to a page the last one is full, so
  // a short page cannot be taken as the sign of the end.
  for (const Case c : {Case{false, 100, 100}, Case{false, 1000, 100}, Case{false, 0, 10},
                       Case{true, 100, 100}, Case{true, 0, 10}}) {
    SCOPED_TRACE(::testing::Message() << c.privateTable << " limit " << c.limit);
    std::set<std::string> seen;
    std::string key;
    int pages = 0;
    for (;;) {
      const Reply r = c.privateTable
                          ? T().GetPrivate("Collection_table", c.limit, key)
                          : T().Get("Item_table", Where().Equal("userIndate", me), c.limit, key);
      ASSERT_TRUE(r.IsSuccess());
      // Just the first page has its size checked, since the last may be shorter.
      if (pages++ == 0) {
        EXPECT_EQ(static_cast<int>(r.Body()["rows"].size()), c.firstPage);
      }
      for (const auto& row : r.Body()["rows"]) {
        // insert reports false for an id already seen, which catches a row returned twice; the
        // count after the loop catches one left out.
        EXPECT_TRUE(seen.insert(row["inDate"]["S"]).second);
      }
      // A missing first key is what marks the last page.
      if (!r.HasFirstKey()) break;
      key = *r.FirstKey();
    }
    EXPECT_EQ(static_cast<int>(seen.size()), kRows);
  }
  // A malformed key is refused; it does not quietly start again from the first page.
  EXPECT_EQ(T().Get("Item_table", Where(), 10, "not a key").StatusCode(), status::kBadRequest);
}

TEST_F(Tables, NoRowIsAFailedReadDistinctFromAServerError) {
  LoginAs("alice");
  // An account without a row yet gets a failed reply, so callers need IsServerError to tell this
  // case from a broken server.
  const Reply none = T().Get("User_asset", Where(), 1);
  EXPECT_FALSE(none.IsSuccess());
  EXPECT_FALSE(none.IsServerError());
  EXPECT_EQ(none.StatusCode(), status::kNoRow);

  server_->Faults().Arm(FaultKind::ServerError, "Get");
  const Reply broken = T().Get("User_asset", Where(), 1);
  EXPECT_FALSE(broken.IsSuccess());
  EXPECT_TRUE(broken.IsServerError());
  EXPECT_EQ(broken.StatusCode(), status::kServerError);

  // A refusal fails the call without counting as a server error, and it must take effect before
  // the row is written, as the last read confirms.
  server_->Faults().Arm(FaultKind::Refusal, "Insert");
  const Reply refused = T().Insert("User_asset", Param().Add("exp", 1));
  EXPECT_FALSE(refused.IsSuccess());
  EXPECT_FALSE(refused.IsServerError());
  EXPECT_EQ(T().Get("User_asset", Where(), 1).StatusCode(), status::kNoRow);  // nothing stored
}

TEST_F(Tables, AnAccountNeverReachesAnotherAccountsRows) {
  const std::string a = LoginAs("alice");
  ASSERT_TRUE(T().Insert("User_asset", Param().Add("gold", "100")).IsSuccess());
  // Both row ids are taken while alice is logged in, so that bob can try them later.
  const std::string aPrivate =
      T().InsertPrivate("Collection_table", Param().Add("collectionCode", "C1")).Body()["inDate"];
  const std::string aRow = T().Get("User_asset", Where(), 1).Body()["rows"][0]["inDate"]["S"];

  const std::string b = LoginAs("bob");
  ASSERT_NE(a, b);
  // Bob tries both routes to the row: by its owner and by its exact id. Each answers kNoRow, the
  // same as for a row that does not exist, so the reply does not reveal that it does.
  const Where aOwner = Where().Equal("userIndate", a);
  const Where aRowId = Where().Equal("inDate", aRow);
  EXPECT_EQ(T().Get("User_asset", aOwner, 10).StatusCode(), status::kNoRow);
  EXPECT_EQ(T().Get("User_asset", aRowId, 10).StatusCode(), status::kNoRow);
  EXPECT_EQ(T().Update("User_asset", aOwner, Param().Add("gold", "0")).StatusCode(),
            status::kNoRow);
  EXPECT_EQ(T().Update("User_asset", aRowId, Param().Add("gold", "0")).StatusCode(),
            status::kNoRow);
  EXPECT_EQ(T().Delete("User_asset", aOwner).StatusCode(), status::kNoRow);
  EXPECT_EQ(T().GetPrivate("Collection_table").StatusCode(), status::kNoRow);
  EXPECT_EQ(T().UpdatePrivate("Collection_table", aPrivate, Param().Add("collectionCode", "X"))
                .StatusCode(),
            status::kNoRow);
  EXPECT_EQ(T().DeletePrivate("Collection_table", aPrivate).StatusCode(), status::kNoRow);
  // Writing rows under A's owner key is refused outright.
  EXPECT_EQ(T().Insert("User_asset", Param().Add("userIndate", a)).StatusCode(),
            status::kForbidden);
  // Bob needs a row of his own here; otherwise the update below would have nothing to match, and
  // kForbidden would not clearly come from the owner check.
  ASSERT_TRUE(T().Insert("User_asset", Param().Add("gold", "5")).IsSuccess());
  EXPECT_EQ(T().Update("User_asset", Where(), Param().Add("userIndate", a)).StatusCode(),
            status::kForbidden);

  // Logging in with the same subject returns to the existing account. One row with gold still at
  // 100 shows that none of bob's updates, deletes or inserts got through.
  LoginAs("alice");
  const Reply mine = T().Get("User_asset", Where(), 10);
  ASSERT_EQ(mine.Body()["rows"].size(), 1u);
  EXPECT_EQ(mine.Body()["rows"][0]["gold"]["S"], "100");
  EXPECT_EQ(T().GetPrivate("Collection_table").Body()["rows"][0]["collectionCode"]["S"], "C1");
}

TEST_F(Tables, RequestsOutsideTheKnownTablesAndTypesAreRefused) {
  // Asked before any login, a well-formed request gets kNotLoggedIn.
  EXPECT_EQ(T().Get("User_asset", Where(), 1).StatusCode(), status::kNotLoggedIn);
  LoginAs("alice");
  struct Bad {
    const char* what;
    Reply reply;
  };
  // The requests run while this list is built; the loop only inspects the replies. 2147483648 is
  // one more than the largest 32-bit signed integer. AddTyped supplies the raw cell, which allows
  // shapes such as two type members at once. The account has no rows, yet the empty update gets
  // kBadRequest and not kNoRow, so arguments are checked before rows are looked up.
  const std::vector<Bad> cases = {
      {"unknown table", T().Get("sqlite_master", Where(), 1)},
      {"unknown column", T().Insert("User_asset", Param().Add("owner", "1"))},
      {"row id is not writable", T().Insert("User_asset", Param().Add("inDate", "x"))},
      {"text for a number", T().Insert("User_asset", Param().Add("exp", "12"))},
      {"number past 32 bits",
       T().Insert("User_asset", Param().AddTyped("exp", {{"N", "2147483648"}}))},
      {"two members", T().Insert("User_asset", Param().AddTyped("exp", {{"N", "1"}, {"S", "1"}}))},
      {"list element type",
       T().Insert("UserState_table", Param().AddTyped("chapter1Clear", {{"L", {{{"N", "1"}}}}}))},
      {"filter on a list", T().Get("UserState_table", Where().Equal("chapter1Clear", true), 1)},
      {"private op on a schema table", T().GetPrivate("User_asset")},
      {"schema op on a private table", T().Get("Assemble_table", Where(), 1)},
      {"empty update", T().Update("User_asset", Where(), Param())},
      {"huge text", T().Insert("Item_table", Param().Add("itemcode", std::string(5000, 'x')))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.reply.StatusCode(), status::kBadRequest) << c.reply.ToString();
    EXPECT_FALSE(c.reply.IsServerError());
  }
}

TEST_F(Tables, SqlInTextValuesIsStoredAsText) {
  const std::string me = LoginAs("alice");
  // Pasted into a statement, this would close the quoted value after x, make the condition true
  // for every row and add a second statement.
  const std::string evil = "x' OR '1'='1'; DROP TABLE accounts; --";
  ASSERT_TRUE(T().Insert("Item_table", ItemRow("1", evil)).IsSuccess());
  // A second row with a plain code: a filter that had turned into "match everything" would return
  // 2 rows, not 1.
  ASSERT_TRUE(T().Insert("Item_table", ItemRow("2", "IT_StarCandy_001")).IsSuccess());
  // As a filter value it matches only itself.
  Reply r = T().Get("Item_table", Where().Equal("itemcode", evil), 10);
  ASSERT_EQ(r.Body()["rows"].size(), 1u);
  EXPECT_EQ(r.Body()["rows"][0]["itemcode"]["S"], evil);
  EXPECT_EQ(T().Get("Item_table", Where().Equal("id", "1' OR '1'='1"), 10).StatusCode(),
            status::kNoRow);
  // Run as SQL, this condition would hold for every row and empty the table; the count of 2 near
  // the end shows that it did not.
  EXPECT_EQ(T().Delete("Item_table", Where().Equal("id", "0 OR 1=1")).StatusCode(), status::kNoRow);
  // As a key (column or table name) it is refused, never run.
  EXPECT_EQ(T().Get("Item_table", Where().Equal("id\" = \"id\" OR \"1", "1"), 10).StatusCode(),
            status::kBadRequest);
  EXPECT_EQ(T().Insert("Item_table\"; DROP TABLE accounts; --", Param()).StatusCode(),
            status::kBadRequest);
  EXPECT_EQ(T().Insert("Item_table", Param().Add("id) VALUES (1); --", "1")).StatusCode(),
            status::kBadRequest);
  EXPECT_EQ(T().Get("Item_table", Where().Equal("userIndate", me), 10).Body()["rows"].size(), 2u);
  EXPECT_TRUE(server_->Accounts().GetUserInfo().IsSuccess());  // accounts table still there
}

TEST_F(Tables, EveryCallFailsCleanlyBeforeInitialisation) {
  // MakeServer only constructs the server. Initialize is never called on this one, while the
  // fixture's own server stays initialised.
  auto fresh = MakeServer();
  const Reply r = fresh->Tables().Get("User_asset", Where(), 1);
  // The same read on an initialised server with nobody logged in gives kNotLoggedIn; here it
  // counts as a server error instead.
  EXPECT_TRUE(r.IsServerError());
  EXPECT_FALSE(fresh->Accounts().LoginWithToken().IsSuccess());
}

}  // namespace
}  // namespace kx::svc::test
