#pragma once
// A date and time: 100-nanosecond ticks since 0001-01-01T00:00:00 with a kind (UTC, local or
// unspecified). Stored as one 64-bit value, ticks in the low 62 bits and the kind in the top two,
// which is exactly what the save files hold.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/time_span.h"

namespace kx {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : std::uint8_t {
  Sunday = 0,
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday
};

class DateTime final {
 public:
  static constexpr std::int64_t MaxTicks =
      3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

  /// 0001-01-01T00:00:00, kind Unspecified (the default value of every stamp).
  constexpr DateTime() = default;
  /// Throws std::out_of_range when `ticks` is negative or past MaxTicks.
  DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  /// Throws std::out_of_range for a date or time that does not exist.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  /// The device's current UTC time (kind Utc) as `kx::Clock` gives it (tests may set it).
  static DateTime UtcNow();

  /// The stored 64-bit value, bit for bit (a Local time read in an ambiguous daylight-saving hour
  /// keeps its kind bits 3 and writes them back unchanged).
  constexpr std::uint64_t ToBinaryRaw() const { return data_; }
  /// Rebuilds a value from its stored form; nullopt when the ticks are past MaxTicks.
  static std::optional<DateTime> FromBinaryRaw(std::uint64_t raw);

  constexpr std::int64_t Ticks() const { return static_cast<std::int64_t>(data_ & kTicksMask); }
  /// Kind bits 3 read as Local.
  constexpr DateTimeKind Kind() const {
    const auto bits = static_cast<unsigned>(data_ >> 62);
    return bits == 3 ? DateTimeKind::Local : static_cast<DateTimeKind>(bits);
  }
  /// The same ticks with another kind (no conversion).
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  kx::DayOfWeek DayOfWeek() const;
  /// 1 for the first of January.
  int DayOfYear() const;
  /// Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  /// Arithmetic keeps the kind. Every Add throws std::out_of_range when the result would leave
  /// 0001-01-01 .. 9999-12-31. Fractional amounts are rounded to the nearest millisecond.
  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  /// Calendar months; the day is clamped to the length of the target month (Jan 31 + 1 = Feb 28).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  /// The difference of the ticks; the kinds are not looked at.
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(Ticks() - other.Ticks()); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }

  /// Comparison looks at the ticks only, never the kind (a UTC and an unspecified value with the
  /// same ticks are equal). Compare ToBinaryRaw() to include the kind.
  bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
  std::strong_ordering operator<=>(const DateTime& other) const {
    return Ticks() <=> other.Ticks();
  }

  /// Conversions through the device's time zone. A Utc value is returned unchanged by
  /// ToUniversalTime, a Local one by ToLocalTime; Unspecified counts as the other side.
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;

  static bool IsLeapYear(int year);
  /// Throws std::out_of_range for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  /// "yyyy-MM-dd HH:mm:ss", e.g. "2021-02-03 00:00:00".
  std::string ToString() const;
  /// Custom format: yyyy yy y MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f..fffffff F..FFFFFFF
  /// tt K z zz zzz, 'literal' "literal" \c; the single letters o/O (round trip,
  /// "2021-02-03T00:00:00.0000000Z"), s (sortable) and u ("2021-02-03 00:00:00Z").
  std::string ToString(std::string_view format) const;

  /// Reads the ISO-8601 forms and the texts this class writes: "2021-02-03", "2021-02-03T04:05:06",
  /// "2021-02-03 04:05:06", optional fraction (up to 7 digits, more are cut), then optional "Z"
  /// or an offset "+09:00"/"+0900"/"+09". "Z" gives kind Utc; an offset is converted to UTC and
  /// gives kind Utc; no designator gives Unspecified. Blanks around the text are allowed. Nullopt
  /// for anything else or a date that does not exist.
  static std::optional<DateTime> Parse(std::string_view text);

 private:
  static constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
  constexpr explicit DateTime(std::uint64_t raw, int) : data_(raw) {}
  void DateParts(int& year, int& month, int& day) const;

  std::uint64_t data_ = 0;
};

}  // namespace kx
