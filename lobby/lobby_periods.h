#pragma once
// The lobby's period rules, as pure functions of their inputs: when a day, week or month has
// turned for the resets, how the can stock refills from its stamp, which stages a count of first
// clears flags, what a stage costs, which dungeon stage a weekday opens and the range of the
// chapter page. Nothing here reads a clock: callers take "now" from StateManager, GetGameTime()
// for the cycles, the token stamp and the weekday, DeviceTimePlus9() for the cans.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/io/date_time.h"
#include "engine/io/time_span.h"

// --- days, weeks and months -------------------------------------------------------------------

/// The daily resets compare the day of the month only: a stamp of the 5th and a today of the 5th
/// of a later month count as the same day.
inline bool SameDayOfMonth(kx::DateTime stamp, kx::DateTime today) {
  return stamp.Day() == today.Day();
}

/// The monthly offer compares year and month: March of one year and March of the next differ.
inline bool SameMonth(kx::DateTime stamp, kx::DateTime today) {
  return stamp.Year() == today.Year() && stamp.Month() == today.Month();
}

/// The weekly resets turn only on a Wednesday at least one whole day (24 hours) after the stamp.
inline bool WeeklyDue(kx::DateTime stamp, kx::DateTime today) {
  return today - stamp >= kx::TimeSpan(1, 0, 0, 0) && today.DayOfWeek() == kx::DayOfWeek::Wednesday;
}

// --- the can clock ----------------------------------------------------------------------------

/// Seconds per can.
constexpr float kCanFillSeconds = 300.0f;

/// What one check of the can clock found.
enum class CanCheck {
  Counting,  // no whole interval yet: the countdown shows secondsLeft
  Refilled,  // cans came back below the maximum; the stamp moved on by their intervals
  Filled,    // the stock reached the maximum: the clock stops, canFull, "FULL"
  Idle,      // the stock was already at or above the maximum: nothing changes
};

struct CanRefill {
  CanCheck check = CanCheck::Counting;
  /// The stock after the check.
  std::int32_t can = 0;
  /// The moment the next can is counted from.
  kx::DateTime fillTime;
  /// fillTime changed and is to be stored.
  bool stampChanged = false;
  /// To the next can (Counting and Refilled).
  double secondsLeft = 0.0;
};

/// One check at `now` of a stock of `can` of `maxCan`, counted from `fillTime`, one can per
/// `interval` seconds (above 0). Whole intervals become cans and the part of an interval already
/// elapsed carries over. A stamp in the future (the clock was set back) restarts the count at
/// `now`, so that a rollback never holds the cans back for longer than one interval.
inline CanRefill CheckCanRefill(std::int32_t can, std::int32_t maxCan, kx::DateTime fillTime,
                                kx::DateTime now, double interval) {
  CanRefill out;
  out.can = can;
  out.fillTime = fillTime;
  const std::int64_t step =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(interval * kx::TimeSpan::TicksPerSecond));
  const std::int64_t elapsed = (now - fillTime).Ticks();
  const auto seconds = [](std::int64_t ticks) {
    return static_cast<double>(ticks) / kx::TimeSpan::TicksPerSecond;
  };
  if (elapsed < 0) {
    out.fillTime = now;
    out.stampChanged = true;
    out.secondsLeft = seconds(step);
    return out;
  }
  if (elapsed < step) {
    out.secondsLeft = seconds(step - elapsed);
    return out;
  }
  if (can >= maxCan) {
    out.check = CanCheck::Idle;
    return out;
  }
  const std::int64_t n = elapsed / step;
  if (can + n < maxCan) {
    out.check = CanCheck::Refilled;
    out.can = static_cast<std::int32_t>(can + n);
    out.fillTime = fillTime.AddTicks(n * step);
    out.stampChanged = true;
    out.secondsLeft = seconds(step - elapsed % step);
    return out;
  }
  out.check = CanCheck::Filled;
  out.can = maxCan;
  return out;
}

/// The countdown as minutes and seconds, two digits each ("04:59").
inline std::string CanCountdownText(double seconds) {
  const kx::TimeSpan left = kx::TimeSpan::FromSeconds(std::max(0.0, seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", left.Minutes(), left.Seconds());
  return text;
}

// --- stages -----------------------------------------------------------------------------------

/// Chapter cards there are; every write of `nowChapterPage` goes through ClampChapterPage.
constexpr int kChapterPages = 10;
constexpr int ClampChapterPage(int page) {
  return std::clamp(page, 1, kChapterPages);
}

/// Cans a stage of chapter `page` costs: 2 in the normal chapters 1 to 5, 4 above.
constexpr int ChapterStageCost(int page) {
  return page > 5 ? 4 : 2;
}
/// Challenge tokens a dungeon stage costs.
constexpr int kDungeonTokenCost = 1;

/// Stage `last` (1 to 10) of chapter `chapter` is the one the n-th first clear of a chapter stage
/// flags.
struct FirstClearStage {
  int chapter = 0;
  int last = 0;
};

/// The chapter and stage of a count of first clears: chapter = ceil(count / 10), last = count -
/// 10 * (chapter - 1). Nothing for 0 (no clear yet) or above 100 (past the last chapter).
constexpr std::optional<FirstClearStage> FirstClearOf(int mapClearCount) {
  if (mapClearCount <= 0 || mapClearCount > 10 * kChapterPages) return std::nullopt;
  const int chapter = (mapClearCount + 9) / 10;
  return FirstClearStage{chapter, mapClearCount - 10 * (chapter - 1)};
}

/// The weekday lock of the dungeon applies always in server mode and in local-save mode only
/// with the page's switch.
constexpr bool DungeonWeekdayLock(bool serverMode, bool dayOfWeekCheck) {
  return serverMode || dayOfWeekCheck;
}

/// The one dungeon stage (index 0 to 4) a weekday opens, Monday 0 to Friday 4; nothing on
/// Saturday and Sunday, when every stage is open.
constexpr std::optional<int> DungeonOpenStage(kx::DayOfWeek day) {
  if (day == kx::DayOfWeek::Saturday || day == kx::DayOfWeek::Sunday) return std::nullopt;
  return static_cast<int>(day) - static_cast<int>(kx::DayOfWeek::Monday);
}
