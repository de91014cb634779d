#pragma once
// Time stamps and one-time flags, kept in the time file (not encrypted, not JSON).

#include "engine/io/date_time.h"

class TimeRecord final {
 public:
  /// Every stamp starts at the device's current UTC time (kind Utc); the flags false.
  TimeRecord();

  kx::DateTime canUtcTime;      // base of the can refill
  kx::DateTime tokenUtcTime;    // day of the last token reset
  kx::DateTime attendanceTime;  // day of the last attendance
  kx::DateTime stoneAdsTime;    // stone ad reward taken
  kx::DateTime canAdsTime;      // can ad reward taken
  kx::DateTime needPackTime;    // need pack bought
  kx::DateTime hurryPackTime;   // hurry pack bought
  kx::DateTime warhornTime;     // day of the last subscription reward
  kx::DateTime dayQuestTime;    // last daily quest reset
  kx::DateTime weekQuestTime;   // last weekly quest reset
  bool questSync = false;       // one-time repairs of the start-up load done
  bool tokenSync = false;
  bool reviewPopCheck1 = false;  // review prompts 1 to 9 shown
  bool reviewPopCheck2 = false;
  bool reviewPopCheck3 = false;
  bool reviewPopCheck4 = false;
  bool reviewPopCheck5 = false;
  bool reviewPopCheck6 = false;
  bool reviewPopCheck7 = false;
  bool reviewPopCheck8 = false;
  bool reviewPopCheck9 = false;

  /// Stamps compare by ticks only (as date-times do); use ToBinaryRaw to include the kind.
  bool operator==(const TimeRecord&) const = default;
};
