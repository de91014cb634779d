// The lobby's period rules as tables: days, months and weeks of the resets, the can clock's
// check, the chapter and stage a count of first clears flags, costs, the chapter page's range and
// the weekday that opens a dungeon stage.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/date_time.h"
#include "lobby/lobby_periods.h"

namespace {

// The values stand for the game's clock as they are, with no shift; parts left out are zero, so a
// bare date means midnight.
kx::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return kx::DateTime(y, mo, d, h, mi, s, ms, kx::DateTimeKind::Utc);
}

// 2026-12-30 is a Wednesday.
TEST(LobbyPeriodsTest, DaysCompareTheDayOfTheMonthAndMonthsTheYearToo) {
  struct Case {
    const char* name;
    kx::DateTime stamp, today;
    bool sameDay, sameMonth;
  };
  // The day check looks only at the number of the day, the month check at month and year. So 3-05
  // and 4-05 share a day but not a month, and March 2026 and March 2027 are different months.
  const std::vector<Case> cases = {
      {"same day, hours apart", At(2026, 3, 5, 0, 0), At(2026, 3, 5, 23, 59), true, true},
      {"midnight turns the day", At(2026, 3, 5, 23, 59, 59), At(2026, 3, 6), false, true},
      {"the 5th a month later is the same day", At(2026, 3, 5), At(2026, 4, 5), true, false},
      {"last of March, first of April", At(2026, 3, 31), At(2026, 4, 1), false, false},
      {"March of the next year is another month", At(2026, 3, 14), At(2027, 3, 20), false, false},
      {"December and the next January", At(2026, 12, 30), At(2027, 1, 2), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameDayOfMonth(c.stamp, c.today), c.sameDay);
    EXPECT_EQ(SameMonth(c.stamp, c.today), c.sameMonth);
  }
}

TEST(LobbyPeriodsTest, AWeekTurnsOnAWednesdayAtLeastADayAfterItsStamp) {
  struct Case {
    const char* name;
    kx::DateTime stamp, today;
    bool due;
  };
  // Two conditions have to hold together: today is a Wednesday, and at least 24 hours have passed
  // since the stamp. One second short of a day is not enough, and two weeks are not enough on a
  // Thursday. A future stamp gives a negative gap, so even a Wednesday is not due.
  const std::vector<Case> cases = {
      {"Tuesday 10:00 to Wednesday 09:59", At(2026, 12, 29, 10), At(2026, 12, 30, 9, 59, 59),
       false},
      {"Tuesday 10:00 to Wednesday 10:00", At(2026, 12, 29, 10), At(2026, 12, 30, 10), true},
      {"a Wednesday a week later", At(2026, 12, 23, 18), At(2026, 12, 30, 1), true},
      {"the same Wednesday", At(2026, 12, 30, 0), At(2026, 12, 30, 23), false},
      {"a week without a Wednesday visit", At(2026, 12, 23), At(2026, 12, 31), false},
      {"two weeks later, a Thursday", At(2026, 12, 17), At(2026, 12, 31), false},
      {"a stamp in the future", At(2027, 1, 6), At(2026, 12, 30), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WeeklyDue(c.stamp, c.today), c.due);
  }
}

TEST(LobbyPeriodsTest, TheCanClockTurnsWholeIntervalsIntoCansAndCarriesThePartLeft) {
  const kx::DateTime stamp = At(2026, 12, 28, 12);
  struct Case {
    const char* name;
    int can, maxCan;
    kx::TimeSpan elapsed;
    CanCheck check;
    int canAfter;
    kx::TimeSpan stampMoves;  // how far the stamp moves
    const char* countdown;    // "" where none is shown
  };
  // An interval is 300 seconds. Seventeen minutes are 1020 seconds: three whole intervals give 3 +
  // 3 = 6 cans, the stamp moves on by 15 minutes, and the 120 seconds left over leave 180 on the
  // countdown, 03:00. A refill that reaches the maximum stops there and leaves the stamp alone. A
  // count already above the maximum, such as 24 of 10, is not cut down.
  const std::vector<Case> cases = {
      {"just stamped", 3, 10, kx::TimeSpan(0), CanCheck::Counting, 3, kx::TimeSpan(0), "05:00"},
      {"one second in", 3, 10, kx::TimeSpan(0, 0, 1), CanCheck::Counting, 3, kx::TimeSpan(0),
       "04:59"},
      {"17 minutes away with 3 of 10", 3, 10, kx::TimeSpan(0, 17, 0), CanCheck::Refilled, 6,
       kx::TimeSpan(0, 15, 0), "03:00"},
      {"a day away with 3 of 10", 3, 10, kx::TimeSpan(24, 0, 0), CanCheck::Filled, 10,
       kx::TimeSpan(0), ""},
      {"9 of 10 and one interval", 9, 10, kx::TimeSpan(0, 5, 0), CanCheck::Filled, 10,
       kx::TimeSpan(0), ""},
      {"8 of 10 and one interval", 8, 10, kx::TimeSpan(0, 5, 0), CanCheck::Refilled, 9,
       kx::TimeSpan(0, 5, 0), "05:00"},
      {"24 of 10 after a reward", 24, 10, kx::TimeSpan(0, 10, 0), CanCheck::Idle, 24,
       kx::TimeSpan(0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CanRefill r = CheckCanRefill(c.can, c.maxCan, stamp, stamp + c.elapsed, 300.0);
    EXPECT_EQ(r.check, c.check);
    EXPECT_EQ(r.can, c.canAfter);
    EXPECT_EQ(r.fillTime, stamp + c.stampMoves);
    // The flag has to agree with the stamp itself: set exactly when the fill time moved.
    EXPECT_EQ(r.stampChanged, c.stampMoves != kx::TimeSpan(0));
    // The filled and idle rows show no countdown, so their seconds left are not checked.
    if (*c.countdown != '\0') {
      EXPECT_EQ(CanCountdownText(r.secondsLeft), c.countdown);
    }
  }
}

TEST(LobbyPeriodsTest, AStampInTheFutureRestartsTheCountNowInsteadOfHoldingTheCansBack) {
  // The clock was set back three hours after the stamp was written.
  const kx::DateTime now = At(2026, 12, 28, 9);
  // The stamp lies at 12:00 and the present is 09:00. Counting from that stamp would hold the next
  // can back for three hours and five minutes; moving it to the present gives a full five-minute
  // interval and leaves the 3 cans as they are.
  const CanRefill r = CheckCanRefill(3, 10, now + kx::TimeSpan(3, 0, 0), now, 300.0);
  EXPECT_EQ(r.check, CanCheck::Counting);
  EXPECT_EQ(r.can, 3);
  EXPECT_TRUE(r.stampChanged);
  EXPECT_EQ(r.fillTime, now);
  EXPECT_EQ(CanCountdownText(r.secondsLeft), "05:00");
}

TEST(LobbyPeriodsTest, TheCountOfFirstClearsNamesItsChapterAndStage) {
  struct Case {
    int count;
    std::optional<int> chapter;
    int last;
  };
  // Chapters have ten stages and both numbers start at 1. A count of 13 gives (13 - 1) / 10 + 1 =
  // chapter 2 and (13 - 1) % 10 + 1 = stage 3, while 10 still belongs to chapter 1. Counts outside
  // 1 to 100 name no stage.
  const std::vector<Case> cases = {
      {0, std::nullopt, 0},
      {1, 1, 1},
      {9, 1, 9},
      {10, 1, 10},
      {11, 2, 1},
      {13, 2, 3},
      {20, 2, 10},
      {55, 6, 5},
      {100, 10, 10},
      {101, std::nullopt, 0},
      {-1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::optional<FirstClearStage> stage = FirstClearOf(c.count);
    // Fatal on a mismatch, because the lines below read both optionals and may do so only when
    // both hold a value.
    ASSERT_EQ(stage.has_value(), c.chapter.has_value());
    if (!stage) continue;
    EXPECT_EQ(stage->chapter, *c.chapter);
    EXPECT_EQ(stage->last, c.last);
  }
}

TEST(LobbyPeriodsTest, CostsAndTheChapterPagesRange) {
  struct Case {
    int page, cost, clamped;
  };
  // The cost rises from 2 to 4 at chapter 6. It also takes pages outside the range: 13 costs as
  // much as 10, and 0 or -4 as much as 1. The clamp keeps the page within 1 to 10.
  const std::vector<Case> cases = {
      {1, 2, 1}, {5, 2, 5}, {6, 4, 6}, {10, 4, 10}, {13, 4, 10}, {0, 2, 1}, {-4, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(ChapterStageCost(c.page), c.cost);
    EXPECT_EQ(ClampChapterPage(c.page), c.clamped);
  }
  EXPECT_EQ(kDungeonTokenCost, 1);
}

TEST(LobbyPeriodsTest, AWeekdayOpensItsOneDungeonStageAndTheWeekendOpensAll) {
  struct Case {
    kx::DayOfWeek day;
    std::optional<int> open;
  };
  // The stages count from 0, Monday's first. On the weekend an empty result means that no single
  // stage is singled out, which must not be mistaken for stage 0.
  const std::vector<Case> cases = {
      {kx::DayOfWeek::Monday, 0},
      {kx::DayOfWeek::Tuesday, 1},
      {kx::DayOfWeek::Wednesday, 2},
      {kx::DayOfWeek::Thursday, 3},
      {kx::DayOfWeek::Friday, 4},
      {kx::DayOfWeek::Saturday, std::nullopt},
      {kx::DayOfWeek::Sunday, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.day));
    EXPECT_EQ(DungeonOpenStage(c.day), c.open);
  }
  // Monday 16:00 UTC is Tuesday on the game's clock (UTC plus 9 hours).
  EXPECT_EQ(DungeonOpenStage(At(2026, 12, 28, 16).AddHours(9).DayOfWeek()), 1);
  // Either argument alone is enough to lock the stage; it opens only when both are false.
  EXPECT_TRUE(DungeonWeekdayLock(true, false));
  EXPECT_TRUE(DungeonWeekdayLock(true, true));
  EXPECT_TRUE(DungeonWeekdayLock(false, true));
  EXPECT_FALSE(DungeonWeekdayLock(false, false));
}

}  // namespace
