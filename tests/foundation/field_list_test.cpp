// One field list per record: a row, record or server row declared only with KX_STRUCT (or a
// column list) is read from a table, written to and read from its stored text, and sent to and
// read from the server, each with its rules.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/json.h"
#include "foundation/records/record_json.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/table_data_error.h"
#include "foundation/tables/table_node.h"
#include "state/server_columns.h"

// A stored record and a record inside it, at namespace scope like the game's own records (the
// JSON functions are found by argument-dependent look-up in the global namespace).

struct ScratchSlot {
  std::string code;
  // A stored slot without a level reads back as level 1, so {"code": "C"} becomes {"C", 1}.
  std::int32_t level = 1;
  bool operator==(const ScratchSlot&) const = default;
};
KX_STRUCT(ScratchSlot, code, level);

// Plain values, a fixed array, a growing list, a nested record and an enum each take their own
// path through the readers and writers. The defaults that are not zero or empty ("none", and level
// 1 inside main) let a test tell a field that was left alone from one that was overwritten with an
// empty value.
struct ScratchRecord {
  std::int64_t id = 0;
  bool owned = false;
  std::string name = "none";
  // The braces zero both numbers. Without them a default-made record would hold indeterminate
  // links, and the one-entry list [5] could not be relied on to read back as {5, 0}.
  std::array<std::int64_t, 2> links{};
  std::vector<ScratchSlot> slots;
  ScratchSlot main;
  EItemType kind = EItemType::None;
  bool operator==(const ScratchRecord&) const = default;
};
// Listed out of declaration order on purpose: the list, not the class, sets the stored order.
KX_STRUCT(ScratchRecord, name, id, owned, links, slots, main, kind);

namespace {

// --- a table row of a new page: nothing but the struct and its field list -------------------

struct ScratchShelfRow {
  std::string key;
  EItemType eItemType = EItemType::None;
  std::int32_t price = 0;
  std::int64_t stock = 0;
  float rate = 0;
  bool onSale = false;
  // A table row must bring exactly two names: three entries are an error. The stored record's
  // links are more lenient and accept a list shorter than the array.
  std::array<std::string, 2> names;
  std::vector<ItemTextPack> texts;
};
KX_STRUCT(ScratchShelfRow, key, eItemType, price, stock, rate, onSale, names, texts);

// Parses the text it is given; the file name serves as the label that error messages start with.
// LoadKeyedList reads the entries under "rows" through kReadRow and indexes them by the key the
// lambda returns. The index holds plain pointers and ends with this call, so callers get the rows
// alone. A TableDataError passes straight through to the caller.
std::vector<ScratchShelfRow> LoadShelf(const std::string& text) {
  const std::string file = "tables/shelf.json";
  const nlohmann::json document = TableNode::Parse(text, file);
  std::vector<ScratchShelfRow> rows;
  std::unordered_map<std::string, const ScratchShelfRow*> dic;
  LoadKeyedList(
      TableNode(document, file), "rows", rows, dic, kReadRow,
      [](const ScratchShelfRow& r) { return r.key; }, "key");
  return rows;
}

// Holds every listed member plus two that no field list names, "extra" on the row and "more"
// inside a text entry, so unknown members are tried at both depths. The stock is 2^53 + 1, which a
// double cannot represent; a reader going through floating point would return a neighbouring
// number.
const char* const kGoodRow =
    R"({"key": "S1", "eItemType": 2, "price": 30, "stock": 9007199254740993, "rate": 0.5,
        "onSale": true, "names": ["a", "b"], "extra": [1, 2],
        "texts": [{"itemName": "n", "itemDesc": "d", "more": 1}]})";

TEST(FieldListTableRow, ADeclaredRowIsReadWholeAndUnknownMembersAreIgnored) {
  const auto rows = LoadShelf(std::string(R"({"rows": [)") + kGoodRow + "]}");
  ASSERT_EQ(rows.size(), 1u);
  const ScratchShelfRow& r = rows[0];
  EXPECT_EQ(r.key, "S1");
  EXPECT_EQ(r.eItemType, static_cast<EItemType>(2));
  EXPECT_EQ(r.price, 30);
  EXPECT_EQ(r.stock, 9007199254740993);  // exact past 2^53
  EXPECT_FLOAT_EQ(r.rate, 0.5f);
  EXPECT_TRUE(r.onSale);
  EXPECT_EQ(r.names, (std::array<std::string, 2>{"a", "b"}));
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.texts[0].itemName, "n");
  EXPECT_EQ(r.texts[0].itemDesc, "d");
}

// Each row is the only entry of "rows", which is why every expected path begins with $.rows[0].
// The whole message is compared, so the wording, the file label and the path are all fixed by this
// test. A missing member is reported at the path of its owner, an unfit one at its own path.
TEST(FieldListTableRow, EveryFaultNamesTheFileAndThePath) {
  struct Case {
    const char* row;
    const char* message;
  };
  // The bad price 3000000000 is a proper integer but lies above 2147483647, so it gets the range
  // message and not the type message. In the last case texts[1] has an unfit itemName and also
  // lacks itemDesc; the expected message shows that the first listed member is judged before the
  // absence of the second is noticed.
  const Case cases[] = {
      {R"({"key": "S1", "eItemType": 2, "stock": 1, "rate": 0, "onSale": true, "names": ["a", "b"],
           "texts": []})",
       "tables/shelf.json: $.rows[0]: missing member \"price\""},
      {R"({"key": "S1", "eItemType": 2, "price": "30", "stock": 1, "rate": 0, "onSale": true,
           "names": ["a", "b"], "texts": []})",
       "tables/shelf.json: $.rows[0].price: expected an integer"},
      {R"({"key": "S1", "eItemType": 2, "price": 3000000000, "stock": 1, "rate": 0,
           "onSale": true, "names": ["a", "b"], "texts": []})",
       "tables/shelf.json: $.rows[0].price: integer out of the 32-bit range"},
      {R"({"key": "S1", "eItemType": 2, "price": 1, "stock": 1, "rate": 0, "onSale": 1,
           "names": ["a", "b"], "texts": []})",
       "tables/shelf.json: $.rows[0].onSale: expected true or false"},
      {R"({"key": "S1", "eItemType": 2, "price": 1, "stock": 1, "rate": 0, "onSale": true,
           "names": ["a", "b", "c"], "texts": []})",
       "tables/shelf.json: $.rows[0].names: expected 2 entries, found 3"},
      {R"({"key": "S1", "eItemType": 2, "price": 1, "stock": 1, "rate": 0, "onSale": true,
           "names": ["a", "b"], "texts": [{"itemName": "n", "itemDesc": "d"}, {"itemName": 4}]})",
       "tables/shelf.json: $.rows[0].texts[1].itemName: expected a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      LoadShelf(std::string(R"({"rows": [)") + c.row + "]}");
      // Reached only when the load returns normally; without this line a bad row that was silently
      // accepted would pass the test. An exception of another type is not caught below and fails
      // the test as well.
      ADD_FAILURE() << "no error";
    } catch (const TableDataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(FieldListTableRow, OnlyTheRowsThatSaySoMayLeaveATemplateOut) {
  const std::string body =
      R"({"itemCode": "BD", "eMechaAttribute": 0, "prefabName": "p", "levelPresetKey": "k",
          "healthPoint": 1, "defensivePower": 2, "movingSpeed": 3, "RotationSpeed": 4,
          "getMoney": 5, "getExp": 6, "eToolTypes": [0, 1, 2, 3]})";
  const std::string file = "tables/body.json";
  const nlohmann::json document = TableNode::Parse(body, file);
  BodyData row;
  // A value preset by hand shows that the reader does not touch the field at all: clearing it or
  // resetting it would both lose "stale".
  row.objPrefab = "stale";
  ReadRow(TableNode(document, file), row);
  EXPECT_EQ(row.objPrefab, "stale");  // left out: the default stays
  EXPECT_EQ(row.eToolTypes[3], static_cast<EToolType>(3));
  // A row without the rule needs every member.
  ScratchShelfRow shelf;
  // The same document is used again. It has none of the shelf row's members, such as key, so the
  // read has to throw.
  EXPECT_THROW(ReadRow(TableNode(document, file), shelf), TableDataError);
}

// --- a stored record --------------------------------------------------------------------------

TEST(FieldListRecord, TheListSetsTheStoredOrderAndBothWritersAgree) {
  ScratchRecord r;
  r.id = 4611686018427387905;  // above 2^62
  r.owned = true;
  // The quotes and the line break force both writers to escape: the stored text must contain \"
  // and \n as two-character sequences.
  r.name = "Pilot \"one\"\n";
  r.links = {7, 8};
  r.slots = {{"C", 3}, {"L", 1}};
  r.main = {"M", 2};
  r.kind = static_cast<EItemType>(3);
  kx::OrderedJson j;
  to_json(j, r);
  const std::string expected =
      R"({"name":"Pilot \"one\"\n","id":4611686018427387905,"owned":true,"links":[7,8],)"
      R"("slots":[{"code":"C","level":3},{"code":"L","level":1}],"main":{"code":"M","level":2},)"
      R"("kind":3})";
  // The comparison is made on text, so member order counts: name comes first although the class
  // declares id first.
  EXPECT_EQ(kx::Json::Dump(j), expected);
  std::string direct;
  // The second writer appends to a string and needs no JSON document from the caller. Checking it
  // against the same literal keeps the two writers from drifting apart.
  AppendJsonText(direct, r);
  EXPECT_EQ(direct, expected);
  ScratchRecord back;
  from_json(j, back);
  EXPECT_EQ(back, r);
}

// Unlike a table row, a stored record never fails here over an unfit member. The text "12" is not
// converted to a number, so id stays 0; null leaves the name at "none"; the number 4 cannot become
// a slot, so main stays default. The list [5] fills from the front and leaves the second link at
// 0.
TEST(FieldListRecord, UnknownMembersAreIgnoredAndMissingOrUnfitOnesKeepTheirDefaults) {
  const auto j = kx::Json::Parse(
      R"({"later": 1, "id": "12", "owned": true, "links": [5], "slots": [{"code": "C"}, 3],
          "main": 4, "name": null})");
  ASSERT_TRUE(j);
  ScratchRecord r;
  from_json(*j, r);
  EXPECT_EQ(r.id, 0);
  EXPECT_TRUE(r.owned);
  EXPECT_EQ(r.name, "none");
  EXPECT_EQ(r.links, (std::array<std::int64_t, 2>{5, 0}));
  // The entry 3 is not a slot but still takes its place in the list, so the positions of later
  // entries would not shift.
  ASSERT_EQ(r.slots.size(), 2u);
  EXPECT_EQ(r.slots[0], (ScratchSlot{"C", 1}));
  EXPECT_EQ(r.slots[1], ScratchSlot{});  // kept in place as a default
  EXPECT_EQ(r.main, ScratchSlot{});
}

// --- a server row -----------------------------------------------------------------------------

constexpr std::tuple kScratchColumns{
    ServerColumn<&ScratchRecord::id>{"id", true},
    ServerColumn<&ScratchRecord::owned>{"isOwned"},
    ServerColumn<&ScratchRecord::links, 1>{"link2"},
    ServerColumn<&ScratchRecord::main, &ScratchSlot::level>{"mainLevel"},
    ServerColumn<&ScratchRecord::kind>{"kind"},
};

// The 64-bit id and link travel as text under "S", the 32-bit level and the enum as numbers under
// "N", and the flag under "BOOL". Fields without a column (name, slots, the first link, the code
// of main) are not sent, so the record read back has their defaults.
TEST(FieldListServerRow, ValuesTravelTypedAndComeBackIntoTheSamePlaces) {
  ScratchRecord r;
  r.id = 4611686018427387905;
  r.owned = true;
  // Only index 1 has a column, so -9 makes the trip and the 1 does not: the record read back holds
  // {0, -9}.
  r.links = {1, -9};
  r.main.level = 12;
  r.kind = static_cast<EItemType>(2);
  kx::svc::Param p;
  AddServerColumns(p, r, kScratchColumns);
  EXPECT_EQ(p.Values().dump(),
            R"({"id":{"S":"4611686018427387905"},"isOwned":{"BOOL":true},"link2":{"S":"-9"},)"
            R"("mainLevel":{"N":"12"},"kind":{"N":"2"}})");

  ScratchRecord back;
  EXPECT_TRUE(ReadServerColumns(p.Values(), back, kScratchColumns));
  EXPECT_EQ(back.id, r.id);
  EXPECT_TRUE(back.owned);
  EXPECT_EQ(back.links, (std::array<std::int64_t, 2>{0, -9}));
  EXPECT_EQ(back.main.level, 12);
  EXPECT_EQ(back.kind, r.kind);
}

// Only the id column is marked as required. It is present, so the row passes although isOwned has
// the wrong type tag, mainLevel is not a number, and link2 and kind are absent.
TEST(FieldListServerRow, MissingOrUnfitColumnsLeaveTheFieldAndOnlyRequiredOnesFailTheRow) {
  const auto row = nlohmann::ordered_json::parse(
      R"({"id": {"S": "77"}, "isOwned": {"N": "1"}, "mainLevel": {"N": "x"}})");
  ScratchRecord r;
  // 5 is not the default level of 1, so keeping it proves that an unfit column leaves the current
  // value and does not reset the field.
  r.main.level = 5;
  EXPECT_TRUE(ReadServerColumns(row, r, kScratchColumns));
  EXPECT_EQ(r.id, 77);
  EXPECT_FALSE(r.owned);
  EXPECT_EQ(r.main.level, 5);
  ScratchRecord none;
  // A false result does not mean an untouched target: the row lacks its required id, yet the
  // record has already been partly filled.
  EXPECT_FALSE(ReadServerColumns(nlohmann::ordered_json::parse(R"({"isOwned": {"BOOL": true}})"),
                                 none, kScratchColumns));
  EXPECT_TRUE(none.owned);  // the other columns are read all the same
}

// --- lists, maps and records inside a server row ----------------------------------------------

struct ScratchLink {
  // One entry of a server map: the slot becomes the map key, and the id of the held record is the
  // only part of it that is stored as the value.
  std::string slot;
  ScratchRecord held;
};

struct ScratchTally {
  std::array<std::int32_t, 3> counts{};
  std::array<bool, 2> seen{};
  std::vector<ScratchLink> links;
  ScratchSlot main;
};

// tuple_cat makes one flat list out of the tally's own columns and those of its inner slot.
// ServerColumnsWithin puts the path to main in front of each inner column, so mainCode and
// mainLevel sit beside counts in the row, not in a nested object. The required mark on mainCode
// still applies to the whole row.
constexpr auto kScratchTallyColumns =
    std::tuple_cat(std::tuple{ServerColumn<&ScratchTally::counts>{"counts"},
                              ServerColumn<&ScratchTally::seen>{"seen"},
                              ServerMapColumn<&ScratchTally::links, &ScratchLink::slot,
                                              &ScratchLink::held, &ScratchRecord::id>{"links"}},
                   ServerColumnsWithin<&ScratchTally::main>(
                       std::tuple{ServerColumn<&ScratchSlot::code>{"mainCode", true},
                                  ServerColumn<&ScratchSlot::level>{"mainLevel"}}));

// The warning lines of the server-row reading since the last ClearRecent.
std::vector<std::string> UnfitReports() {
  // Lines keep the order in which the log returns them, so comparing the result with a list also
  // checks the order and the number of reports.
  std::vector<std::string> lines;
  for (const std::string& line : kx::Debug::RecentLines())
    if (line.find("server row:") != std::string::npos) lines.push_back(line);
  return lines;
}

// Builds the exact line expected for one column. A change to the reader's wording has to be
// repeated here.
std::string UnfitReport(const char* column) {
  return std::string("server row: column \"") + column +
         "\" holds a value of the wrong type; what does not fit is left as it was";
}

TEST(FieldListServerRow, ListsMapsAndInnerRecordsTravelTypedAndComeBack) {
  ScratchTally t;
  t.counts = {4, -2, 2147483647};
  t.seen = {false, true};
  t.links = {{"L", {}}, {"R", {}}};
  t.links[0].held.id = 4611686018427387905;
  t.main = {"C", 3};
  kx::svc::Param p;
  AddServerColumns(p, t, kScratchTallyColumns);
  EXPECT_EQ(p.Values().dump(), R"({"counts":{"L":[{"N":"4"},{"N":"-2"},{"N":"2147483647"}]},)"
                               R"("seen":{"L":[{"BOOL":false},{"BOOL":true}]},)"
                               R"("links":{"M":{"L":{"S":"4611686018427387905"},"R":{"S":"0"}}},)"
                               R"("mainCode":{"S":"C"},"mainLevel":{"N":"3"}})");

  // Lines logged by earlier tests would otherwise be counted as reports of this read.
  kx::Debug::ClearRecent();
  ScratchTally back;
  EXPECT_TRUE(ReadServerColumns(p.Values(), back, kScratchTallyColumns));
  EXPECT_EQ(back.counts, t.counts);
  EXPECT_EQ(back.seen, t.seen);
  ASSERT_EQ(back.links.size(), 2u);
  EXPECT_EQ(back.links[0].slot, "L");
  EXPECT_EQ(back.links[0].held.id, 4611686018427387905);
  EXPECT_EQ(back.links[1].slot, "R");
  EXPECT_EQ(back.links[1].held.id, 0);
  EXPECT_EQ(back.main, t.main);
  EXPECT_TRUE(UnfitReports().empty());

  // A one-column row of a bare text: the column's path is empty.
  constexpr std::tuple kCodeColumns{ServerColumn<>{"code", true}};
  kx::svc::Param one;
  // The text itself is the row here, so there is no member to name and the value goes directly
  // into the column.
  AddServerColumns(one, std::string("COL_7"), kCodeColumns);
  EXPECT_EQ(one.Values().dump(), R"({"code":{"S":"COL_7"}})");
  std::string code;
  EXPECT_TRUE(ReadServerColumns(one.Values(), code, kCodeColumns));
  EXPECT_EQ(code, "COL_7");
}

TEST(FieldListServerRow, AWrongTypedValueIsReportedAndOnlyWhatDoesNotFitIsLeft) {
  // Unfit: one element of a list, a number where a list belongs, one id of a map. Missing
  // columns ("mainLevel") and a list shorter than its array are not faults.
  const auto row = nlohmann::ordered_json::parse(
      R"({"counts": {"L": [{"N": "1"}, {"S": "x"}]}, "seen": {"N": "1"},
          "links": {"M": {"A": {"S": "12"}, "B": {"S": "twelve"}}}, "mainCode": {"S": "M"}})");
  ScratchTally t;
  // The presets show which elements were written: "1" replaces the 7, the unfit "x" leaves the 8,
  // and the 9 stays because the list ends after two entries.
  t.counts = {7, 8, 9};
  t.seen = {true, true};
  t.main.level = 5;
  kx::Debug::ClearRecent();
  EXPECT_TRUE(ReadServerColumns(row, t, kScratchTallyColumns));
  EXPECT_EQ(t.counts, (std::array<std::int32_t, 3>{1, 8, 9}));
  EXPECT_EQ(t.seen, (std::array<bool, 2>{true, true}));
  // Entry B is added although its id cannot be read, so the size tells how many keys the map had,
  // not how many values were good.
  ASSERT_EQ(t.links.size(), 2u);
  EXPECT_EQ(t.links[0].held.id, 12);
  EXPECT_EQ(t.links[1].slot, "B");
  EXPECT_EQ(t.links[1].held.id, 0);  // kept, at its default
  EXPECT_EQ(t.main, (ScratchSlot{"M", 5}));
  // One report per column, in the order of the column list, however many of its elements are
  // unfit. The absent mainLevel gives none.
  EXPECT_EQ(UnfitReports(), (std::vector<std::string>{UnfitReport("counts"), UnfitReport("seen"),
                                                      UnfitReport("links")}));

  // An unfit required column inside an inner record fails the row, and is reported too.
  kx::Debug::ClearRecent();
  ScratchTally bad;
  EXPECT_FALSE(ReadServerColumns(nlohmann::ordered_json::parse(R"({"mainCode": {"L": []}})"), bad,
                                 kScratchTallyColumns));
  // The other columns are absent from this row and are not reported; only a value that is present
  // but unfit is.
  EXPECT_EQ(UnfitReports(), std::vector<std::string>{UnfitReport("mainCode")});
}

}  // namespace
