// Inventory adds and removes, item grants, currencies and the equipped-copy refresh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/rules/util_function.h"
#include "tests/foundation/table_test_util.h"
#include "tests/state/state_test_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Near 2^62 neighbouring doubles lie 1024 apart, so all three ids would collapse to the same value
// if any step passed them through floating point, and a 32-bit id would lose the high bit.
// Distinct results therefore show that ids stay 64-bit integers.
constexpr std::int64_t kId1 = (std::int64_t{1} << 62) + 11;
constexpr std::int64_t kId2 = (std::int64_t{1} << 62) + 22;
constexpr std::int64_t kId3 = (std::int64_t{1} << 62) + 33;

using InventoryTest = StateTest;

// One row of the table. The act runs twice on empty user data, first logged in and then without a
// server, so it must not depend on what an earlier run left behind.
struct AddCase {
  const char* name;
  std::function<void(StateManager&)> act;
  // Returns a reference into the user data. The lambdas below spell out their return type because
  // a deduced one would copy the vector, and the reference would then point to a dead temporary.
  std::function<const std::vector<InvenItem>&(const UserData&)> list;
  std::vector<std::tuple<std::string, std::int32_t, bool>> expected;  // code, parts, complete
  // Compared as a whole, so a missing, extra or reordered push fails the case.
  std::vector<std::string> pushes;
};

TEST_F(InventoryTest, AddsCollectPiecesPerCodeOrMakeNewEntries) {
  const int bodyStart = ShippedTables().GetStartLevel("BD_KMD_02_001");
  // A code without a start-level row gives level 0, so a positive level shows that the shipped
  // tables are loaded and know this code.
  ASSERT_GT(bodyStart, 0);
  const std::vector<AddCase> cases = {
      {"body pieces collect on the held code, even 0 pieces",
       [](StateManager& s) {
         // The first call creates the entry with 3 pieces, the second makes 3 + 2 = 5, and the
         // third adds nothing but still pushes an update. The ids of the later calls create no
         // entries.
         s.AddBodyItem("BD_KMD_02_001", kId1, 3);
         s.AddBodyItem("BD_KMD_02_001", kId2, 2);
         s.AddBodyItem("BD_KMD_02_001", kId3, 0);
       },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenBodyItems; },
       {{"BD_KMD_02_001", 5, false}},
       {"InsertItem BodyItem_table BD_KMD_02_001 parts=3 value=0",
        "UpdateItem BodyItem_table BD_KMD_02_001 parts=5 value=0",
        "UpdateItem BodyItem_table BD_KMD_02_001 parts=5 value=0"}},
      {"a new body with 0 parts is complete",
       [](StateManager& s) { s.AddBodyItem("BD_KMD_02_001", kId1, 0); },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenBodyItems; },
       {{"BD_KMD_02_001", 0, true}},
       {"InsertItem BodyItem_table BD_KMD_02_001 parts=0 value=0"}},
      {"wheels collect like bodies; codes compare case-sensitively",
       [](StateManager& s) {
         // A complete wheel stays complete when pieces arrive: 0 + 4 = 4 parts on the same entry.
         // The lower-case code matches nothing and opens a second, incomplete entry.
         s.AddWheelItem("WH_KMD_001", kId1, 0);
         s.AddWheelItem("WH_KMD_001", kId2, 4);
         s.AddWheelItem("wh_kmd_001", kId3, 1);
       },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenWheelItems; },
       {{"WH_KMD_001", 4, true}, {"wh_kmd_001", 1, false}},
       {"InsertItem WheelItem_table WH_KMD_001 parts=0 value=0",
        "UpdateItem WheelItem_table WH_KMD_001 parts=4 value=0",
        "InsertItem WheelItem_table wh_kmd_001 parts=1 value=0"}},
      {"weapon pieces with 0 parts change and send nothing, even for a new code",
       [](StateManager& s) {
         // Unlike bodies, a call with 0 parts returns without an entry or a push. Of these four
         // calls only those with 2 and 5 parts count, giving one insert and one update to 7.
         s.AddWeaponItemPart("WP_KMD_001", kId1, 1, 0);
         s.AddWeaponItemPart("WP_IMT_001", kId2, 3, 2);
         s.AddWeaponItemPart("WP_IMT_001", kId3, 9, 0);
         s.AddWeaponItemPart("WP_IMT_001", kId3, 9, 5);
       },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenWeaponPartItems; },
       {{"WP_IMT_001", 7, false}},
       {"InsertItem WeaponPartItem_table WP_IMT_001 parts=2 value=0",
        "UpdateItem WeaponPartItem_table WP_IMT_001 parts=7 value=0"}},
      {"two weapons of one code are two entries",
       [](StateManager& s) {
         // The call returns the id it was given. Weapons are told apart by id and not merged by
         // code, so the second call adds an entry; its 40 is experience, which the expected tuples
         // don't cover.
         EXPECT_EQ(s.AddWeaponItem("WP_KMD_001", kId1), kId1);
         s.AddWeaponItem("WP_KMD_001", kId2, 40);
       },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenWeaponItems; },
       {{"WP_KMD_001", 0, false}, {"WP_KMD_001", 0, false}},
       {"InsertItem WeaponItem_table WP_KMD_001 parts=0 value=0",
        "InsertItem WeaponItem_table WP_KMD_001 parts=0 value=0"}},
      {"two tools of one code are two entries",
       [](StateManager& s) {
         s.AddToolItem("TO_WP_019", kId1);
         s.AddToolItem("TO_WP_019", kId2);
       },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenToolItems; },
       {{"TO_WP_019", 0, false}, {"TO_WP_019", 0, false}},
       {"InsertItem ToolItem_table TO_WP_019 parts=0 value=0",
        "InsertItem ToolItem_table TO_WP_019 parts=0 value=0"}},
      {"generals collect pieces; a new one with 0 parts is complete",
       [](StateManager& s) {
         // Zero pieces on a new code mean a whole general, while one piece starts an incomplete
         // entry that the next piece raises to 2 without completing it.
         s.AddGeneralItem("Stella", kId1, 0);
         s.AddGeneralItem("Mark", kId2, 1);
         s.AddGeneralItem("Mark", kId3, 1);
       },
       [](const UserData& u) -> const std::vector<InvenItem>& { return u.invenGeneralItems; },
       {{"Stella", 0, true}, {"Mark", 2, false}},
       {"InsertItem GeneralItem_table Stella parts=0 value=0",
        "InsertItem GeneralItem_table Mark parts=1 value=0",
        "UpdateItem GeneralItem_table Mark parts=2 value=0"}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one state manager, so user data and recorded calls are emptied first. The
    // login has to be repeated too, because the previous case ended with the server link set to
    // null.
    state->user = UserData();
    calls.clear();
    LogIn();
    c.act(*state);
    const std::vector<InvenItem>& list = c.list(state->user);
    // This must be an assertion that stops the test, as the loop runs to the size of the list and
    // would index past the expected rows if the list were longer.
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].itemcode, std::get<0>(c.expected[i]));
      EXPECT_EQ(list[i].parts, std::get<1>(c.expected[i]));
      EXPECT_EQ(list[i].isCompleteItem, std::get<2>(c.expected[i]));
    }
    EXPECT_EQ(calls, c.pushes);

    // Local-save mode: the same operations change memory alike and send nothing.
    state->user = UserData();
    calls.clear();
    state->SetServerSync(nullptr);
    c.act(*state);
    // Only the size is compared in this pass; the contents were checked in the logged-in pass
    // above.
    EXPECT_EQ(c.list(state->user).size(), c.expected.size());
    EXPECT_THAT(calls, IsEmpty());
  }
}

TEST_F(InventoryTest, NewEntriesCarryTheirIdsLevelsAndExp) {
  state->AddBodyItem("BD_KMD_02_001", kId1, 0);
  // The explicit level 7 replaces the start level that the plain add looks up in the tables.
  state->AddBodyItem_Level("BD_IMT_01_001", kId2, 0, 7);
  // An unknown code is still added, so a missing table row costs the level but not the item.
  state->AddBodyItem("BD_NONE_00_000", kId3, 0);
  const auto& bodies = state->user.invenBodyItems;
  EXPECT_EQ(bodies[0].id, kId1);
  EXPECT_EQ(bodies[0].level, ShippedTables().GetStartLevel("BD_KMD_02_001"));
  EXPECT_EQ(bodies[1].level, 7);
  EXPECT_EQ(bodies[2].level, 0);  // no start-level row

  // The plain add takes only experience and leaves the weapon at level 1 and incomplete. The
  // variant with a level takes level before experience and marks the weapon complete, so swapping
  // its last two arguments would go unnoticed by the compiler.
  state->AddWeaponItem("WP_KMD_001", kId1, 40);
  state->AddWeaponItem_level("WP_KMD_001", kId2, 5, 12);
  const auto& weapons = state->user.invenWeaponItems;
  EXPECT_EQ(weapons[0].level, 1);
  EXPECT_EQ(weapons[0].exp, 40);
  EXPECT_FALSE(weapons[0].isCompleteItem);
  EXPECT_EQ(weapons[1].id, kId2);
  EXPECT_EQ(weapons[1].level, 5);
  EXPECT_EQ(weapons[1].exp, 12);
  EXPECT_TRUE(weapons[1].isCompleteItem);

  state->AddGeneralItem("Nino", kId3, 1);
  EXPECT_EQ(state->user.invenGeneralItems[0].level, 1);
  // The arguments are level 4, then 1 part. The second call finds the same code and only adds its
  // part, so its own id and level 9 are dropped.
  state->AddWeaponItemPart("WP_KMD_001", kId1, 4, 1);
  state->AddWeaponItemPart("WP_KMD_001", kId2, 9, 1);
  EXPECT_EQ(state->user.invenWeaponPartItems[0].level, 4);  // its level stays
  EXPECT_EQ(state->user.invenWeaponPartItems[0].id, kId1);
}

// Tickets are filed under the first code of their kind, whichever row granted them, which is why
// the codes passed in and the codes stored differ.
TEST_F(InventoryTest, ItemGrantsAddTheRowValueOnceAndStackTickets) {
  LogIn();
  // The last argument does not multiply the row value: the entry holds 5, not 5 * 5 = 25. The next
  // grant brings 3 more, for 8, and keeps the id of the first.
  state->AddItem("IT_KMDGacha_003", kId1, 5);  // a row worth 5 tickets, granted once
  state->AddItem("IT_KMDGacha_002", kId2, 1);  // the same kind: the one stack grows
  state->AddItem("IT_ToolGacha_001", kId3, 1);
  state->AddItem("IT_Missing_001", kId3, 1);  // no row: nothing
  ASSERT_EQ(state->user.invenItems.size(), 2u);
  EXPECT_EQ(state->user.invenItems[0].itemcode, "IT_KMDGacha_001");
  EXPECT_EQ(state->user.invenItems[0].id, kId1);
  EXPECT_EQ(state->user.invenItems[0].value, 8);
  EXPECT_EQ(state->user.invenItems[1].itemcode, "IT_ToolGacha_001");
  EXPECT_EQ(state->user.invenItems[1].value, 1);
  // An update carries the new total of 8, not the 3 that were added.
  EXPECT_THAT(calls, ElementsAre("InsertItem Item_table IT_KMDGacha_001 parts=0 value=5",
                                 "UpdateItem Item_table IT_KMDGacha_001 parts=0 value=8",
                                 "InsertItem Item_table IT_ToolGacha_001 parts=0 value=1"));

  calls.clear();
  // Currency rows change user fields instead of adding entries. Here too the count of 3 is not a
  // multiplier: gold ends at 1000, not 3000.
  state->AddItem("IT_NUT_001", kId1, 3);
  state->AddItem("IT_StarCandy_001", kId1, 3);
  state->AddItem("IT_GreenStone_001", kId1, 1);
  state->AddItem("IT_RedStone_001", kId1, 1);
  state->AddItem("IT_YellowStone_001", kId1, 1);
  state->AddItem("IT_PurpleStone_001", kId1, 1);
  EXPECT_EQ(state->user.gold, 1000);
  EXPECT_EQ(state->user.cash, 10);
  EXPECT_EQ(state->user.brandValue_KMD, 10);
  EXPECT_EQ(state->user.brandValue_IMT, 10);
  EXPECT_EQ(state->user.brandValue_288, 10);
  EXPECT_EQ(state->user.brandValue_SVH, 10);
  EXPECT_EQ(calls.size(), 6u);  // one asset row per grant
}

TEST_F(InventoryTest, ItemValuesAreTruncatedTowardZero) {
  ResourceManager tables;
  // Small made-up rows cover both signs: 2.9 becomes 2 and -2.9 becomes -2, where rounding down
  // would give -3. Types 0 and 1 reach gold and cash, type 11 makes a ticket entry, and type 12
  // must leave no trace of its 50.
  LoadFromText(tables.itemDataInfo, R"({"itemDataList":[
      {"key":"IT_A","eItemType":0,"value":2.9,"names":["","","",""]},
      {"key":"IT_B","eItemType":1,"value":-2.9,"names":["","","",""]},
      {"key":"IT_C","eItemType":11,"value":2.9,"names":["","","",""]},
      {"key":"IT_D","eItemType":12,"value":50,"names":["","","",""]}]})");
  // The holder is handed the address of the local tables, so they are declared before it and stay
  // alive for all the grants below.
  StateManager* holder = MakeHolder(&tables);
  holder->AddItem("IT_A", kId1, 1);
  holder->AddItem("IT_B", kId1, 1);
  holder->AddItem("IT_C", kId1, 1);
  holder->AddItem("IT_D", kId1, 1);
  EXPECT_EQ(holder->user.gold, 2);
  EXPECT_EQ(holder->user.cash, -2);
  ASSERT_EQ(holder->user.invenItems.size(), 1u);
  EXPECT_EQ(holder->user.invenItems[0].itemcode, "IT_SVHGacha_001");
  EXPECT_EQ(holder->user.invenItems[0].value, 2);
}

TEST_F(InventoryTest, RemovesTakeTheFirstEntryWithTheIdFromTheirOwnList) {
  LogIn();
  // Ids are shared on purpose: the wheel and the weapon both have kId1, and both tools have kId3.
  // A removal that searched the wrong list or erased every match would show up.
  state->AddWheelItem("WH_KMD_001", kId1, 0);
  state->AddWheelItem("WH_IMT_001", kId2, 0);
  state->AddWeaponItem("WP_KMD_001", kId1);
  state->AddToolItem("TO_WP_019", kId3);
  state->AddToolItem("TO_WP_039", kId3);
  // Drops the inserts from the setup, so the exact comparison below sees deletions alone.
  calls.clear();

  state->RemoveWheelItem(kId1);
  ASSERT_EQ(state->user.invenWheelItems.size(), 1u);
  EXPECT_EQ(state->user.invenWheelItems[0].id, kId2);
  EXPECT_EQ(state->user.invenWeaponItems.size(), 1u);  // the weapon with that id stays
  state->RemoveToolItem(kId3);
  ASSERT_EQ(state->user.invenToolItems.size(), 1u);
  EXPECT_EQ(state->user.invenToolItems[0].itemcode, "TO_WP_039");
  EXPECT_THAT(calls, ElementsAre("DeleteItem WheelItem_table WH_KMD_001 parts=0 value=0",
                                 "DeleteItem ToolItem_table TO_WP_019 parts=0 value=0"));

  calls.clear();
  // A full copy lets one comparison prove that no list or field changed when the id is absent from
  // the list being searched. The id kId3 still belongs to a tool, yet removing a weapon by it does
  // nothing.
  const UserData before = state->user;
  state->RemoveWeaponItem(kId3);
  state->RemoveWeaponPartItem(kId1);
  state->RemoveBodyItem(kId1);
  state->RemoveItem(kId1);
  EXPECT_EQ(state->user, before);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(InventoryTest, ExperienceItemCounts) {
  InvenItem exp;
  exp.itemcode = "IT_BDEXP_001";
  exp.parts = 5;
  exp.value = 300;
  // This overload appends the entry as given without merging, so the same code appears twice. The
  // getters then report 5 and 300, not the sums 10 and 600.
  state->AddItem(exp);
  state->AddItem(exp);
  EXPECT_EQ(state->GetExpItemCount("IT_BDEXP_001"), 5);
  EXPECT_EQ(state->GetExpAmount("IT_BDEXP_001"), 300);
  EXPECT_EQ(state->GetExpItemCount("IT_WPEXP_001"), 0);
  EXPECT_EQ(state->GetExpAmount("IT_WPEXP_001"), 0);

  LogIn();
  state->SetExpItemCount("IT_BDEXP_001", 3);  // every entry of the code
  EXPECT_EQ(state->user.invenItems[1].parts, 3);
  EXPECT_EQ(calls.size(), 2u);
  // Leaves the entries at 3 and 1, so that removing 2 works on the first and fails on the second.
  // The first has already dropped to 1 by then and is not restored.
  state->user.invenItems[1].parts = 1;
  state->RemoveExpItemCount("IT_BDEXP_001", 2);  // the second is short: the walk stops there
  EXPECT_EQ(state->user.invenItems[0].parts, 1);
  EXPECT_EQ(state->user.invenItems[1].parts, 1);
}

TEST_F(InventoryTest, CurrenciesTakeInt32AmountsWithoutFloorOrCeiling) {
  RecordingSync* server = LogIn();
  state->user.cash = 4;
  // Spending does not check the balance: 4 - 10 = -6 is stored as it is.
  state->SpendStar(10);
  EXPECT_EQ(state->user.cash, -6);
  // A starting value beyond 32 bits shows that the sum is formed in 64 bits although the amount
  // added is an int32.
  state->user.gold = std::int64_t{1} << 40;
  state->AddNut(INT32_MAX);
  EXPECT_EQ(state->user.gold, (std::int64_t{1} << 40) + INT32_MAX);
  state->AddNut(-5);
  EXPECT_EQ(state->user.gold, (std::int64_t{1} << 40) + INT32_MAX - 5);
  state->AddStar(0);
  state->AddMileage(7);
  state->AddUpstone_KMD(1);
  state->AddUpstone_IMT(2);
  state->AddUpstone_288(3);
  state->AddUpstone_SVH(INT32_MIN);
  EXPECT_EQ(state->user.mileage, 7);
  EXPECT_EQ(state->user.brandValue_KMD, 1);
  EXPECT_EQ(state->user.brandValue_IMT, 2);
  EXPECT_EQ(state->user.brandValue_288, 3);
  EXPECT_EQ(state->user.brandValue_SVH, INT32_MIN);
  EXPECT_EQ(calls.size(), 9u);  // every call rewrites the asset row, even for 0
  // The first row was sent before gold was set above, so it still shows 0. Direct assignments to
  // the fields send nothing.
  EXPECT_EQ(calls[0], "UpdateUserAsset gold=0 cash=-6");

  // The server stays attached and only its login flag changes, so the flag alone must be enough to
  // stop the pushes.
  server->loggedIn = false;
  calls.clear();
  state->AddNut(1);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(InventoryTest, EquippedCopiesRefreshByIdWithTheirKindsToolLinks) {
  InvenItem body;
  body.id = kId1;
  body.itemcode = "BD_KMD_02_001";
  body.exp = 10;
  body.level = 4;
  body.isLinkTool = true;
  body.linkTools = {1, 2, 3, 4};
  state->AddBodyItem(body);
  // The wheel keeps the body's id while its code and links differ, so a lookup in the wrong list
  // would copy the wrong data.
  InvenItem wheel = body;
  wheel.itemcode = "WH_KMD_001";
  wheel.linkTools = {5, 6, 7, 8};
  state->AddWheelItem(wheel);
  InvenItem weapon = wheel;
  weapon.id = kId2;
  weapon.itemcode = "WP_KMD_001";
  weapon.linkTools = {9, 10, 11, 12};
  state->AddWeaponItem(weapon);
  InvenItem general;
  general.id = kId3;
  general.itemcode = "Stella";
  general.exp = 77;
  general.level = 3;
  state->AddGeneralItem(general);

  MechaData& a = state->user.assembleData;
  a.bodyData.id = kId1;
  a.wheelData.id = kId1;
  // The wheel takes over only the first link from its item: {0, 60, 70, 80} becomes {5, 60, 70,
  // 80}. The body takes all four, and a weapon only the first, leaving zeros behind the 9.
  a.wheelData.linkTool = {0, 60, 70, 80};
  a.weaponKeyList.resize(2);
  a.weaponKeyList[0].weaponData.id = kId2;
  // This id exists, but only among the generals, so the weapon search must come up empty and keep
  // the old key.
  a.weaponKeyList[1].weaponData.id = kId3;  // no weapon has it: unchanged
  a.weaponKeyList[1].weaponData.key = "old";
  a.generalDataL.id = kId3;
  a.generalDataR.id = kId3;

  // Levels are refreshed here but generals are left out, so their level stays 0 until their own
  // update is called.
  state->UpdateUserAllEquipData();  // leaves item codes alone
  EXPECT_EQ(a.bodyData.key, "");
  EXPECT_EQ(a.bodyData.level, 4);
  EXPECT_EQ(a.generalDataL.level, 0);

  // This call fills in the item codes that the refresh above left empty.
  state->MakeAssembleFromDB();
  state->UpdateUserGeneralEquipData();
  EXPECT_EQ(a.bodyData.key, "BD_KMD_02_001");
  EXPECT_EQ(a.bodyData.exp, 10);
  EXPECT_TRUE(a.bodyData.hasTool);
  EXPECT_EQ(a.bodyData.linkTool, (std::array<std::int64_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(a.wheelData.key, "WH_KMD_001");
  EXPECT_EQ(a.wheelData.linkTool, (std::array<std::int64_t, 4>{5, 60, 70, 80}));
  EXPECT_EQ(a.weaponKeyList[0].weaponData.key, "WP_KMD_001");
  EXPECT_EQ(a.weaponKeyList[0].weaponData.linkTool, (std::array<std::int64_t, 4>{9, 0, 0, 0}));
  EXPECT_EQ(a.weaponKeyList[1].weaponData.key, "old");
  EXPECT_EQ(a.generalDataL.exp, 77);
  EXPECT_EQ(a.generalDataR.level, 3);
  EXPECT_EQ(a.generalDataL.key, "");  // the general's key is not copied
}

TEST_F(InventoryTest, NewIdsSkipTheIdsOfEveryOwnedList) {
  const std::int64_t base = UtilFunction::EncodeUtcTicks(kx::Clock::UtcNow().Ticks());
  // The same seed repeats the same draw, which is how the loop below forces a collision with the
  // first id.
  harness().SeedRandom(7);
  const std::int64_t first = state->NewItemId();
  // An id is the encoded current time plus a draw below 100000, so two ids made at one instant can
  // collide and must be checked against the owned ones.
  EXPECT_GE(first, base);
  EXPECT_LT(first, base + 100000);

  // The next draw is forced to an id already owned in one list: it is drawn again. Tools are
  // linked to parts by id, so a repeat of a tool's id would corrupt those links.
  using List = std::vector<InvenItem> UserData::*;
  for (const List list :
       {&UserData::invenBodyItems, &UserData::invenWheelItems, &UserData::invenWeaponItems,
        &UserData::invenWeaponPartItems, &UserData::invenToolItems, &UserData::invenItems,
        &UserData::invenGeneralItems}) {
    // Clearing the user leaves the id in a single list at a time, so a list missing from the check
    // cannot hide behind another one that holds it.
    state->user = UserData();
    InvenItem owned;
    owned.id = first;
    (state->user.*list).push_back(owned);
    harness().SeedRandom(7);
    const std::int64_t redrawn = state->NewItemId();
    EXPECT_NE(redrawn, first);
    EXPECT_GE(redrawn, base);
    EXPECT_LT(redrawn, base + 100000);
  }
  state->user = UserData();
  harness().SeedRandom(7);
  // This also proves that reseeding really repeats the draw; without it, the inequality in the
  // loop could hold by chance and test nothing.
  EXPECT_EQ(state->NewItemId(), first);  // nothing owned: the first draw stands
}

TEST_F(InventoryTest, EachPushSendsItsRowOnlyWhileLoggedIn) {
  const auto pushAll = [](StateManager& s) {
    s.PushAsset();
    // The default item has an empty code, which explains the two spaces in the expected text. With
    // false as the last argument the push is an update and not an insert.
    s.PushItem(ETableName::ToolItem_table, InvenItem(), false);
    s.PushAssembly();
    s.PushUserState("privacyPolicyCheck", true);
    MainQuestData quest;
    quest.key = "Daily_1";
    s.PushQuest(quest, 0, 3);
    s.PushQuestCount();
  };
  RecordingSync* server = LogIn();
  pushAll(*state);
  EXPECT_THAT(calls, ElementsAre("UpdateUserAsset gold=0 cash=0",
                                 "UpdateItem ToolItem_table  parts=0 value=0", "UpdateAssembleData",
                                 "UpdatetUserState privacyPolicyCheck true",
                                 "UpdateQuestInfo Daily_1 0 3", "UpdateQuestCount"));
  calls.clear();
  // The same calls run against the same attached server, so the login flag is the only difference
  // between the two runs.
  server->loggedIn = false;
  pushAll(*state);
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
