#pragma once
// The device's wall clock. Everything in the game that asks "what time is it" asks here, so that
// tests can pin time and move it by hand.

#include "engine/io/date_time.h"
#include "engine/io/time_span.h"

namespace kx {

class Clock final {
 public:
  /// The device's current UTC time, kind Utc: the real clock, or the time a test has set, moved
  /// by every Advance since.
  static DateTime UtcNow();

  /// Pins the clock at `now` (taken as UTC whatever its kind); it stays there until Advance,
  /// another SetNow or UseRealTime.
  static void SetNow(DateTime now);
  /// Moves the clock forward (or back, with a negative span): a pinned clock by that much, the
  /// real clock by adding that much to every later reading.
  static void Advance(TimeSpan span);
  /// Back to the real clock with no offset.
  static void UseRealTime();
  /// True while a test has pinned the clock.
  static bool IsPinned();
};

}  // namespace kx
