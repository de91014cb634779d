/*
 * Reads the clock once, so all ten stamps of a new record are equal.
 */
#include "foundation/records/time_record.h"

#include "engine/io/clock.h"

TimeRecord::TimeRecord() {
  const kx::DateTime now = kx::Clock::UtcNow();
  canUtcTime = tokenUtcTime = attendanceTime = stoneAdsTime = canAdsTime = now;
  needPackTime = hurryPackTime = warhornTime = dayQuestTime = weekQuestTime = now;
}
