// The attendance board of the shipped lobby: what each cell offers after a load, what a press
// grants, the presses that do nothing, the end of a board and the tab's dot; and the board's
// content (days 1 to 28 once each, rewards that exist).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/io/clock.h"
#include "engine/text/format.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/attendance_reward.h"
#include "lobby/event_page.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

// Scene paths through which the tests look their objects up; CellPath appends the day's object
// name to kBoard.
const std::string kBoard = "Lobby/Pages/EventPage/Content/Board";
const std::string kDot = "Lobby/LeftSideBar/EventTap/Dot";

// Tests first write the player record through User() and Flag(), then call LoadLobby, because the
// cells take their state from the record at load. Afterwards there are two views to compare:
// Reached and Collected read the cells, FlagsSet reads the record.
class AttendanceBoard : public lobby_test::LobbySceneTest {
 protected:
  UserData& User() { return state->user; }
  // Cell indexes start at 0 while the object names count days from 1: CellPath(0) ends in Day_1,
  // CellPath(27) in Day_28.
  static std::string CellPath(int n) { return kBoard + "/Day_" + std::to_string(n + 1); }
  // Looks the cell up afresh on each call, so no pointer from before a reload is kept. A missing
  // object gives null, which the callers here dereference without a check.
  AttendanceReward* Cell(int n) {
    kx::GameObject* o = h->Find(CellPath(n));
    return o == nullptr ? nullptr : o->GetComponent<AttendanceReward>();
  }
  // The 28 flags lie in two arrays of 14: n = 13 is attendanceCheck[13], n = 15 is
  // attendanceCheck2[1]. The reference lets a test both set and read a flag; n must be 0 to 27.
  bool& Flag(int n) {
    FirstExample& f = User().firstExample;
    return n < 14 ? f.attendanceCheck[n] : f.attendanceCheck2[n - 14];
  }
  // Cells that count as reached, as the last load built them; a later change of attendanceCount
  // does not show here.
  std::vector<int> Reached() {
    std::vector<int> out;
    for (int n = 0; n < 28; ++n)
      if (Cell(n)->isGetItemOn) out.push_back(n);
    return out;
  }
  // Also checks, cell by cell, that the visible check mark agrees with isRewardOn, so a caller
  // comparing the list tests both.
  std::vector<int> Collected() {
    std::vector<int> out;
    for (int n = 0; n < 28; ++n) {
      EXPECT_EQ(Cell(n)->isRewardOn, Cell(n)->objCheck->activeSelf()) << n;
      if (Cell(n)->isRewardOn) out.push_back(n);
    }
    return out;
  }
  // Reads the saved flags rather than the cells. The two differ once the last cell is collected:
  // the flags are cleared at once, the marks stay until the next load.
  std::vector<int> FlagsSet() {
    std::vector<int> out;
    for (int n = 0; n < 28; ++n)
      if (Flag(n)) out.push_back(n);
    return out;
  }
  /// Turns cell n into a reward of `kind` (the shipped board has every kind somewhere).
  void MakeCell(int n, EShopItemType kind, int count, const std::string& code = "") {
    // Changes the live cell and not the scene data, so it has to come after LoadLobby and before
    // the press.
    AttendanceReward* cell = Cell(n);
    cell->eRewardType = kind;
    cell->rewardCount = count;
    cell->toolCode = code;
  }
};

// Both ends are included: Range(0, 5) holds six numbers. With first above last the result is
// empty.
std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

TEST_F(AttendanceBoard, TheShippedBoardHasDaysOneToTwentyEightWithRewardsThatExist) {
  LoadLobby();
  ASSERT_TRUE(EventPage::instance);
  ASSERT_EQ(EventPage::instance->attendanceReward.size(), 28u);
  // A set drops duplicates, so 28 cells that yield exactly the numbers 0 to 27 prove that no day
  // is doubled or left out.
  std::set<int> numbers;
  std::set<EShopItemType> kinds;
  for (const kx::Ref<AttendanceReward>& cell : EventPage::instance->attendanceReward) {
    SCOPED_TRACE(cell->gameObject()->name());
    numbers.insert(cell->attendanceNumber);
    kinds.insert(cell->eRewardType);
    // The number counts from 0, the object name and the label from 1: attendanceNumber 0 belongs
    // to Day_1 and shows "1".
    EXPECT_EQ(cell->gameObject()->name(), "Day_" + std::to_string(cell->attendanceNumber + 1));
    EXPECT_EQ(cell->dateText->text, std::to_string(cell->attendanceNumber + 1));
    EXPECT_GT(cell->rewardCount, 0);
    EXPECT_TRUE(cell->isReady);
    // Only tools carry a code, and it must resolve in both lookups; any other kind must leave it
    // empty.
    if (cell->eRewardType == EShopItemType::Tool) {
      EXPECT_NO_THROW(Core::RSS()->GetToolData(cell->toolCode)) << cell->toolCode;
      EXPECT_NO_THROW(Core::RSS()->GetToolInfo(cell->toolCode)) << cell->toolCode;
    } else {
      EXPECT_TRUE(cell->toolCode.empty());
    }
  }
  const std::vector<int> all = Range(0, 27);
  EXPECT_EQ(numbers, std::set<int>(all.begin(), all.end()));
  const std::set<EShopItemType> expected = {EShopItemType::StarCandy,   EShopItemType::Nut,
                                            EShopItemType::GreenStone,  EShopItemType::RedStone,
                                            EShopItemType::YellowStone, EShopItemType::PurpleStone,
                                            EShopItemType::Tool};
  EXPECT_EQ(kinds, expected) << "star candy, nuts, the four stones and tools";
  // The codes the cells show have their display rows.
  for (const char* code : {"IT_StarCandy_001", "IT_NUT_001", "IT_GreenStone_001", "IT_RedStone_001",
                           "IT_YellowStone_001", "IT_PurpleStone_001"})
    EXPECT_NE(Core::RSS()->GetItemDescInfo(code), nullptr) << code;
}

TEST_F(AttendanceBoard, EachLoadBuildsTheCellsFromTheDayCountAndTheCollectedFlags) {
  // The count is the index of the newest reached cell, so 5 reaches cells 0 to 5, which is six
  // days. A count of 40 is cut off at cell 27 and -1 reaches none. The dot is expected when a
  // reached cell is still uncollected: at count 19 with flags 3 and 14 set, eighteen cells are
  // open.
  const struct Case {
    const char* name;
    int count;
    std::vector<int> flags;
    std::vector<int> reached;
    bool dot;
  } cases[] = {
      {"a new player: day 1", 0, {}, {0}, true},
      {"day 6, all collected", 5, Range(0, 5), Range(0, 5), false},
      {"day 20, one in each half collected", 19, {3, 14}, Range(0, 19), true},
      {"the board just ended", -1, {}, {}, false},
      {"40 days away", 40, {}, Range(0, 27), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User().attendanceCount = c.count;
    // The record outlives each load, so the flags of the previous case have to be wiped before
    // this case sets its own.
    for (int n = 0; n < 28; ++n) Flag(n) = false;
    for (int n : c.flags) Flag(n) = true;
    LoadLobby();
    EXPECT_EQ(Reached(), c.reached);
    EXPECT_EQ(Collected(), c.flags);
    // The page's own answer and the dot object in the scene are checked separately, since the
    // second must follow the first already at load.
    EXPECT_EQ(EventPage::instance->AttendanceDotCheck(), c.dot);
    EXPECT_EQ(h->Find(kDot)->activeSelf(), c.dot);
  }
}

TEST_F(AttendanceBoard, ACellGrantsItsRewardOnceCountsForTheQuestAndSendsItsHalf) {
  const struct Case {
    EShopItemType kind;
    int count;
    const char* code;
    std::int64_t UserData::*field;  // null: nothing but tools changes
  } cases[] = {
      {EShopItemType::StarCandy, 30, "", &UserData::cash},
      {EShopItemType::Nut, 5000, "", &UserData::gold},
      {EShopItemType::GreenStone, 5, "", &UserData::brandValue_KMD},
      {EShopItemType::RedStone, 6, "", &UserData::brandValue_IMT},
      {EShopItemType::YellowStone, 7, "", &UserData::brandValue_288},
      {EShopItemType::PurpleStone, 8, "", &UserData::brandValue_SVH},
      {EShopItemType::Tool, 3, "TO_WP_004", nullptr},
      {EShopItemType::Can, 5, "", nullptr},
      {EShopItemType::Mileage, 5, "", nullptr},
  };
  RecordPushes();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    User().attendanceCount = 16;
    for (int n = 0; n < 28; ++n) Flag(n) = false;
    LoadLobby();
    // With the count at 16, cell 15 is reached and is not the last cell, so the press cannot end
    // the board and clear the flags checked below.
    const int n = 15;  // the second half of the board
    MakeCell(n, c.kind, c.count, c.code);
    // A copy taken after the load, so that the differences below come from the presses alone.
    const UserData before = User();
    pushes.clear();
    Cell(n)->RewardBtn();
    Cell(n)->RewardBtn();  // a second press does nothing

    const std::int32_t quest = User().mainQuest.nowAttendunceCount;
    EXPECT_EQ(quest, before.mainQuest.nowAttendunceCount + 1) << "counted once";
    EXPECT_TRUE(Cell(n)->isRewardOn);
    EXPECT_TRUE(Cell(n)->objCheck->activeSelf());
    EXPECT_EQ(FlagsSet(), std::vector<int>{n});
    // Goes through every currency by member pointer, which also catches a grant to the wrong one.
    // For Nut with 5000, gold must rise by 5000 and the rest by 0. For Tool, Can and Mileage the
    // field is null, matches no entry, and all seven must stay as they were.
    for (std::int64_t UserData::*f :
         {&UserData::cash, &UserData::gold, &UserData::brandValue_KMD, &UserData::brandValue_IMT,
          &UserData::brandValue_288, &UserData::brandValue_SVH, &UserData::mileage})
      EXPECT_EQ(User().*f, before.*f + (f == c.field ? c.count : 0));
    // Holds for the Can case too: the cell is marked as collected while the cans stay unchanged.
    EXPECT_EQ(User().can, before.can);
    // A tool reward adds one inventory entry per piece: a count of 3 appends three entries instead
    // of one with an amount.
    const int tools = c.kind == EShopItemType::Tool ? c.count : 0;
    ASSERT_EQ(User().invenToolItems.size(), before.invenToolItems.size() + tools);
    std::set<std::int64_t> ids;
    for (std::size_t i = before.invenToolItems.size(); i < User().invenToolItems.size(); ++i) {
      EXPECT_EQ(User().invenToolItems[i].itemcode, c.code);
      ids.insert(User().invenToolItems[i].id);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(tools)) << "each tool has its own id";
    // Each tool is sent by its own push, so "insert TO_WP_004" must appear three times. The other
    // kinds expect no insert entry without a code.
    EXPECT_EQ(std::count(pushes.begin(), pushes.end(), "insert " + std::string(c.code)), tools);
    if (c.field != nullptr) {
      EXPECT_FALSE(pushes.empty()) << "the asset row goes out";
    }
    // The money bar follows the grant.
    EXPECT_EQ(LobbyUI::instance->uiCash->text, kx::Format("{0:#,###}", User().cash));
    EXPECT_EQ(LobbyUI::instance->uiGold->text, kx::Format("{0:#,###}", User().gold));
    EXPECT_EQ(User().attendanceCount, 16) << "only the last cell changes the count";
  }
}

TEST_F(AttendanceBoard, APressOnACellNotReachedAlreadyCollectedOrNotBuiltDoesNothing) {
  // Count 2 reaches cells 0 to 2, which leaves cell 3 as the first one out of reach.
  User().attendanceCount = 2;
  Flag(1) = true;
  LoadLobby();
  const UserData before = User();
  Cell(3)->RewardBtn();  // not reached
  Cell(1)->RewardBtn();  // collected on an earlier day
  // A cell outside the board, which no page load has set up. It gets a real reward so that a
  // wrongful grant would show in the record.
  AttendanceReward* loose = kx::GameObject::Create("Loose")->AddComponent<AttendanceReward>();
  loose->eRewardType = EShopItemType::StarCandy;
  loose->rewardCount = 100;
  loose->RewardBtn();  // never built
  // Comparing the whole record catches a stray change in any field, not just in the reward's
  // currency.
  EXPECT_EQ(User(), before);
  EXPECT_FALSE(Cell(3)->isRewardOn);
  EXPECT_FALSE(loose->isRewardOn);
}

TEST_F(AttendanceBoard, ADayReachedDuringAVisitIsCollectableFromTheNextLoad) {
  LoadLobby();  // day 1 reached
  Cell(0)->RewardBtn();
  ASSERT_TRUE(Flag(0));
  kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));
  // The day is counted when the main page opens, so the test has to leave it and come back; the
  // steps then give its routine time to run.
  LobbyUI::instance->OpenPage("EventPage");
  LobbyUI::instance->OpenPage("MainLobby");  // the main page counts the new day
  h->Step(30);
  ASSERT_EQ(User().attendanceCount, 1);
  const std::int64_t cash = User().cash;
  // The count now covers cell 1, but the cell still holds the state built when only day 1 was
  // reached.
  Cell(1)->RewardBtn();
  EXPECT_FALSE(Cell(1)->isRewardOn) << "the board was built before the day was counted";
  EXPECT_EQ(User().cash, cash);
  LoadLobby();
  EXPECT_EQ(Reached(), Range(0, 1));
  EXPECT_TRUE(h->Find(kDot)->activeSelf());
  Cell(1)->RewardBtn();
  EXPECT_TRUE(Cell(1)->isRewardOn);
  EXPECT_EQ(FlagsSet(), Range(0, 1));
}

TEST_F(AttendanceBoard, CollectingTheLastCellEndsTheBoardAndDropsTheCellsNeverCollected) {
  RecordPushes();
  User().attendanceCount = 40;  // away for 40 days: everything is reached
  // One preset flag in each half, so that the empty FlagsSet below proves both arrays are cleared.
  Flag(2) = true;
  Flag(20) = true;
  LoadLobby();
  Cell(0)->RewardBtn();
  Cell(15)->RewardBtn();
  // Drops the pushes of the two presses before, so that the entries checked below belong to the
  // last cell.
  pushes.clear();
  Cell(27)->RewardBtn();
  EXPECT_EQ(User().attendanceCount, -1);
  EXPECT_EQ(FlagsSet(), std::vector<int>{});
  ASSERT_TRUE(Saved().has_value()) << "the player file is written";
  EXPECT_EQ(Saved()->attendanceCount, -1);
  EXPECT_EQ(Saved()->firstExample, User().firstExample);
  ASSERT_FALSE(pushes.empty());
  EXPECT_NE(pushes.back().find("attendance=-1"), std::string::npos) << pushes.back();
  // The marks stay until the next load; the cells never collected give nothing any more.
  EXPECT_TRUE(Cell(0)->objCheck->activeSelf());
  // Cells 5 and 26 were built as reached and not collected, so nothing about their state at load
  // would stop the press.
  const UserData after = User();
  Cell(5)->RewardBtn();
  Cell(26)->RewardBtn();
  EXPECT_EQ(User(), after);

  // No cell is collectable for the rest of the day, also after a reload.
  LoadLobby();
  EXPECT_EQ(Reached(), std::vector<int>{});
  EXPECT_EQ(Collected(), std::vector<int>{});
  EXPECT_FALSE(h->Find(kDot)->activeSelf());
  Cell(0)->RewardBtn();
  // The reload's entry registers the collected tools in the collection book; nothing else moves.
  UserData expected = after;
  // Takes over the one field that may differ, which keeps the comparison strict for all the
  // others.
  expected.collectionDatas = User().collectionDatas;
  EXPECT_EQ(User(), expected);
}

TEST_F(AttendanceBoard, OpeningTheEventPageHidesTheTabsDot) {
  User().firstExample.lobby_Tuto3 = true;  // the event tab is open
  LoadLobby();
  // A new player has day 1 reached and uncollected, so the dot starts visible. Opening the page
  // hides it although cell 0 is still open.
  ASSERT_TRUE(Shown(kDot));
  Tap("Lobby/LeftSideBar/EventTap");
  EXPECT_EQ(LobbyUI::instance->CurrentPageName(), "EventPage");
  EXPECT_FALSE(Shown(kDot));
  const std::int64_t cash = User().cash;
  Tap(CellPath(0));  // day 1 by touch
  EXPECT_TRUE(Cell(0)->isRewardOn);
  // Needs day 1 of the shipped board to be star candy, the kind that is paid into cash.
  EXPECT_EQ(User().cash, cash + Cell(0)->rewardCount);
}

}  // namespace
