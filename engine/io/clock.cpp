/*
 * Serves UTC time from one mutex-guarded state: a pinned tick count if there is one, else the
 * system clock plus an offset. SetNow and UseRealTime clear the offset, so earlier Advance calls
 * do not carry over.
 */
#include "engine/io/clock.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

namespace kx {
namespace {

// 1970-01-01T00:00:00 in ticks.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct ClockState {
  std::mutex mutex;
  std::optional<std::int64_t> pinnedTicks;
  std::int64_t offsetTicks = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

std::int64_t RealTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // system_clock counts from 1970, so its time is cut to 100-nanosecond ticks and shifted to the
  // year 1 epoch.
  return kUnixEpochTicks +
         std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
             since)
             .count();
}

}  // namespace

DateTime Clock::UtcNow() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  const std::int64_t ticks = s.pinnedTicks ? *s.pinnedTicks : RealTicks() + s.offsetTicks;
  // An offset from Advance can push the sum out of range, and the DateTime constructor would throw
  // on that.
  return DateTime(std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks), DateTimeKind::Utc);
}

void Clock::SetNow(DateTime now) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.pinnedTicks = now.Ticks();
  s.offsetTicks = 0;
}

void Clock::Advance(TimeSpan span) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.pinnedTicks)
    *s.pinnedTicks = std::clamp<std::int64_t>(*s.pinnedTicks + span.Ticks(), 0, DateTime::MaxTicks);
  else
    s.offsetTicks += span.Ticks();
}

void Clock::UseRealTime() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.pinnedTicks.reset();
  s.offsetTicks = 0;
}

bool Clock::IsPinned() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.pinnedTicks.has_value();
}

}  // namespace kx
