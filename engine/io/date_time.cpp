/*
 * Keeps a calendar date and time as one count of 100-nanosecond ticks since 0001-01-01, packed
 * into a 64-bit word with the kind (UTC, local or unspecified) in the top two bits. DayNumber and
 * CivilFromDayNumber convert between dates and day counts, and the date constructor, the date
 * getters, AddMonths and Parse go through them. Arithmetic throws when a result leaves the range,
 * zone conversion clamps to it, and Parse returns nullopt. ToString walks a format pattern, and
 * Parse reads text through a small cursor.
 */
#include "engine/io/date_time.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/io/clock.h"

namespace kx {
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kMaxTicks = DateTime::MaxTicks;
// 1970-01-01T00:00:00 in ticks.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Days from 0001-01-01 to the given proleptic Gregorian date (0-based).
std::int64_t DayNumber(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the end. 1970-01-01 gives y = 1969, era 4, yoe 369, doy 306 and doe 135'080, so
  // the result is 4 * 146'097 + 135'080 - 306 = 719'162.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;  // years here are always >= 0
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  // Turns a month counted from March into the days before it: 0 for March, 31 for April, 61 for
  // May.
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Day 0 of this count is 0000-03-01; 0001-01-01 is day 306.
  return static_cast<std::int64_t>(era) * 146'097 + doe - 306;
}

// Inverse of DayNumber: it adds the 306 days back, then peels off the 400-year era, the year in it
// and the month counted from March.
void CivilFromDayNumber(std::int64_t dayNumber, int& year, int& month, int& day) {
  const std::int64_t z = dayNumber + 306;
  const std::int64_t era = z / 146'097;
  const int doe = static_cast<int>(z - era * 146'097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era, doe 146'096: 146'096 - 100 + 4 - 1 = 145'999 gives year 399, where 146'000 would give
  // 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146'096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(era * 400 + yoe) + (month <= 2 ? 1 : 0);
}

// A negative count cast to unsigned would set the two kind bits, so the range is tested before
// anything is packed.
std::int64_t CheckedTicks(std::int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("DateTime out of range");
  return ticks;
}

// Adds a fractional amount rounded to whole milliseconds, halves away from zero: the 0.5 is added
// with the value's sign and the cast then truncates, so 1.5 ms becomes 2 and -1.5 ms becomes -2.
std::int64_t AddScaled(std::int64_t ticks, double value, double scaleMillis) {
  // NaN compares false with both limits below, so it needs its own test.
  if (std::isnan(value)) throw std::out_of_range("DateTime: value is not a number");
  const double millis = value * scaleMillis + (value >= 0 ? 0.5 : -0.5);
  constexpr double kMaxMillis = 315'537'897'600'000.0;  // the whole range in milliseconds
  // Must come before the cast, as converting a double outside the int64 range is undefined; it
  // also keeps the product in ticks within 64 bits.
  if (millis <= -kMaxMillis || millis >= kMaxMillis) throw std::out_of_range("DateTime overflow");
  return CheckedTicks(ticks + static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// UTC offset of the device's zone, in seconds, at the given instant.
long OffsetAt(std::int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

// Rounds toward minus infinity, where plain division rounds toward zero. Times before 1970 need
// it: -1 tick over 10'000'000 is second -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// ---- formatting -----------------------------------------------------------------------------

void AppendNumber(std::string& out, long long value, int minDigits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", minDigits, value);
  out += buf;
}

// Writes the UTC offset as +2, +02 or +02:00 for digits 1, 2 or 3. A UTC value keeps 0, a local
// one uses the distance to its universal time, and an unspecified one is looked up as if its ticks
// were UTC.
std::string OffsetText(const DateTime& value, int digits) {
  long offset = 0;
  if (value.Kind() == DateTimeKind::Local) {
    const DateTime utc = value.ToUniversalTime();
    offset = static_cast<long>((value.Ticks() - utc.Ticks()) / TimeSpan::TicksPerSecond);
  } else if (value.Kind() == DateTimeKind::Unspecified) {
    offset = OffsetAt(FloorDiv(value.Ticks() - kUnixEpochTicks, TimeSpan::TicksPerSecond));
  }
  std::string out(1, offset < 0 ? '-' : '+');
  // Hours and minutes are taken from the magnitude so that the sign is written once: -12'600
  // seconds gives -03:30.
  const long mag = offset < 0 ? -offset : offset;
  AppendNumber(out, mag / 3600, digits == 1 ? 1 : 2);
  if (digits == 3) {
    out += ':';
    AppendNumber(out, mag / 60 % 60, 2);
  }
  return out;
}

// ---- parsing --------------------------------------------------------------------------------

class Cursor final {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  // Returns a null character at the end, which fails the digit and separator tests without a
  // bounds check in each of them.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Needs exactly count digits. On failure the digits already read stay consumed, so callers must
  // give up and not try another reading.
  bool Digits(int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
      const char c = Peek();
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
      ++pos_;
    }
    return true;
  }
  // Up to 7 digits of a fraction of a second, in ticks; further digits are read and dropped.
  bool Fraction(std::int64_t& ticks) {
    ticks = 0;
    int count = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      if (count < 7) ticks = ticks * 10 + (Peek() - '0');
      ++count;
      ++pos_;
    }
    // Scales a short fraction up to ticks: .5 reads as 5 and becomes 5'000'000, half a second.
    for (int i = count; i < 7; ++i) ticks *= 10;
    return count > 0;
  }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : data_(static_cast<std::uint64_t>(CheckedTicks(ticks)) |
            (static_cast<std::uint64_t>(kind) << 62)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    throw std::out_of_range("DateTime: no such date or time");
  const std::int64_t ticks = DayNumber(year, month, day) * kTicksPerDay +
                             hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                             second * TimeSpan::TicksPerSecond +
                             millisecond * TimeSpan::TicksPerMillisecond;
  data_ = static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62);
}

DateTime DateTime::UtcNow() {
  return Clock::UtcNow();
}

// Takes a packed word back with its kind bits; just the tick part is checked, and a count past the
// maximum gives nullopt where the public constructors throw.
std::optional<DateTime> DateTime::FromBinaryRaw(std::uint64_t raw) {
  if ((raw & kTicksMask) > static_cast<std::uint64_t>(kMaxTicks)) return std::nullopt;
  return DateTime(raw, 0);
}

DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
  return DateTime(value.Ticks(), kind);
}

void DateTime::DateParts(int& year, int& month, int& day) const {
  CivilFromDayNumber(Ticks() / kTicksPerDay, year, month, day);
}

int DateTime::Year() const {
  int y, m, d;
  DateParts(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  DateParts(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  DateParts(y, m, d);
  return d;
}
int DateTime::Hour() const {
  return static_cast<int>(Ticks() / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
  return static_cast<int>(Ticks() / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
  return static_cast<int>(Ticks() / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
  return static_cast<int>(Ticks() / TimeSpan::TicksPerMillisecond % 1000);
}
kx::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<kx::DayOfWeek>((Ticks() / kTicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
  int y, m, d;
  DateParts(y, m, d);
  return static_cast<int>(Ticks() / kTicksPerDay - DayNumber(y, 1, 1)) + 1;
}
DateTime DateTime::Date() const {
  // Carrying over the bits outside the tick mask keeps the kind; the Add methods below do the
  // same.
  return DateTime(
      (data_ & ~kTicksMask) | static_cast<std::uint64_t>(Ticks() / kTicksPerDay * kTicksPerDay), 0);
}
TimeSpan DateTime::TimeOfDay() const {
  return TimeSpan(Ticks() % kTicksPerDay);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // The upper limit is compared by subtraction, so a huge positive count is refused before the sum
  // could overflow.
  if ((ticks > 0 && Ticks() > kMaxTicks - ticks) || (ticks < 0 && Ticks() < -ticks))
    throw std::out_of_range("DateTime overflow");
  return DateTime((data_ & ~kTicksMask) | static_cast<std::uint64_t>(Ticks() + ticks), 0);
}
DateTime DateTime::Add(TimeSpan span) const {
  return AddTicks(span.Ticks());
}

DateTime DateTime::AddMilliseconds(double value) const {
  return DateTime(
      (data_ & ~kTicksMask) | static_cast<std::uint64_t>(AddScaled(Ticks(), value, 1.0)), 0);
}
DateTime DateTime::AddSeconds(double value) const {
  return DateTime(
      (data_ & ~kTicksMask) | static_cast<std::uint64_t>(AddScaled(Ticks(), value, 1'000.0)), 0);
}
DateTime DateTime::AddMinutes(double value) const {
  return DateTime(
      (data_ & ~kTicksMask) | static_cast<std::uint64_t>(AddScaled(Ticks(), value, 60'000.0)), 0);
}
DateTime DateTime::AddHours(double value) const {
  return DateTime(
      (data_ & ~kTicksMask) | static_cast<std::uint64_t>(AddScaled(Ticks(), value, 3'600'000.0)),
      0);
}
DateTime DateTime::AddDays(double value) const {
  return DateTime(
      (data_ & ~kTicksMask) | static_cast<std::uint64_t>(AddScaled(Ticks(), value, 86'400'000.0)),
      0);
}

DateTime DateTime::AddMonths(int months) const {
  if (months < -120'000 || months > 120'000) throw std::out_of_range("DateTime overflow");
  int y, m, d;
  DateParts(y, m, d);
  // Months are counted from year 0, then split again: 2024-01-31 plus 1 month gives 24'289, so
  // 2024 and month 2, and the day is cut to 29.
  const int total = (y * 12 + (m - 1)) + months;
  const int year = total / 12;
  const int month = total % 12 + 1;
  // A negative total makes month invalid, so the year has to be refused before DaysInMonth sees
  // it.
  if (year < 1 || year > 9999) throw std::out_of_range("DateTime overflow");
  const int day = std::min(d, DaysInMonth(year, month));
  const std::int64_t ticks = DayNumber(year, month, day) * kTicksPerDay + Ticks() % kTicksPerDay;
  return DateTime((data_ & ~kTicksMask) | static_cast<std::uint64_t>(ticks), 0);
}

DateTime DateTime::AddYears(int years) const {
  if (years < -10'000 || years > 10'000) throw std::out_of_range("DateTime overflow");
  return AddMonths(years * 12);
}

// An unspecified value is read as UTC here but as local in ToUniversalTime, so such a value shifts
// whichever way it is converted.
DateTime DateTime::ToLocalTime() const {
  if (Kind() == DateTimeKind::Local) return *this;
  const std::int64_t unixSeconds = FloorDiv(Ticks() - kUnixEpochTicks, TimeSpan::TicksPerSecond);
  const std::int64_t ticks = Ticks() + OffsetAt(unixSeconds) * TimeSpan::TicksPerSecond;
  return DateTime(std::clamp<std::int64_t>(ticks, 0, kMaxTicks), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (Kind() == DateTimeKind::Utc) return *this;
  // The wall time is local: find the instant whose local offset maps back onto it.
  const std::int64_t wall = FloorDiv(Ticks() - kUnixEpochTicks, TimeSpan::TicksPerSecond);
  // The first guess reads the offset as if the wall time were UTC, which can pick the wrong side
  // of a clock change; the second reads it at the guess. With +1 changing to +2 at 01:00 UTC, wall
  // 01:30 gives 23:30 first, where the offset is +1, and then 00:30.
  std::int64_t guess = wall - OffsetAt(wall);
  guess = wall - OffsetAt(guess);
  const std::int64_t ticks = Ticks() - (wall - guess) * TimeSpan::TicksPerSecond;
  return DateTime(std::clamp<std::int64_t>(ticks, 0, kMaxTicks), DateTimeKind::Utc);
}

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw std::out_of_range("DateTime: month outside 1..12");
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string DateTime::ToString() const {
  return ToString("yyyy-MM-dd HH:mm:ss");
}

// Of the one-letter formats, o, O, s and u expand to full patterns; another single letter is
// handled as a pattern of its own, so "d" gives the day number.
std::string DateTime::ToString(std::string_view format) const {
  if (format.size() == 1) {
    switch (format[0]) {
      case 'o':
      case 'O':
        return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
      case 's':
        return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss");
      case 'u':
        return ToString("yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
      default:
        break;
    }
  }
  int year, month, day;
  DateParts(year, month, day);
  const int hour = Hour();
  const std::int64_t fraction = Ticks() % TimeSpan::TicksPerSecond;

  std::string out;
  std::size_t i = 0;
  // Each pass takes one run of a repeated character, and the case cuts run to the characters it
  // used. At hour 5, HHH writes 05 and then 5, while y, M and d use the whole run.
  while (i < format.size()) {
    const char c = format[i];
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'y':
        if (run == 2)
          AppendNumber(out, year % 100, 2);
        else if (run == 1)
          AppendNumber(out, year % 100, 1);
        else
          AppendNumber(out, year, static_cast<int>(run));
        break;
      case 'M':
        if (run >= 4)
          out += kMonthNames[month - 1];
        else if (run == 3)
          out += std::string_view(kMonthNames[month - 1]).substr(0, 3);
        else
          AppendNumber(out, month, static_cast<int>(run));
        break;
      case 'd':
        if (run >= 4)
          out += kDayNames[static_cast<int>(DayOfWeek())];
        else if (run == 3)
          out += std::string_view(kDayNames[static_cast<int>(DayOfWeek())]).substr(0, 3);
        else
          AppendNumber(out, day, static_cast<int>(run));
        break;
      case 'H':
        AppendNumber(out, hour, run >= 2 ? 2 : 1);
        run = std::min<std::size_t>(run, 2);
        break;
      case 'h':
        AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, run >= 2 ? 2 : 1);
        run = std::min<std::size_t>(run, 2);
        break;
      case 'm':
        AppendNumber(out, Minute(), run >= 2 ? 2 : 1);
        run = std::min<std::size_t>(run, 2);
        break;
      case 's':
        AppendNumber(out, Second(), run >= 2 ? 2 : 1);
        run = std::min<std::size_t>(run, 2);
        break;
      case 'f':
      case 'F': {
        run = std::min<std::size_t>(run, 7);
        std::int64_t digits = fraction;
        // Drops the digits not asked for, without rounding: 1'234'567 ticks with fff gives 123.
        for (std::size_t k = run; k < 7; ++k) digits /= 10;
        std::string text;
        AppendNumber(text, digits, static_cast<int>(run));
        if (c == 'F') {
          while (!text.empty() && text.back() == '0') text.pop_back();
          // With F a zero fraction vanishes along with the dot before it, so ss.FFF on a whole
          // second writes just the seconds.
          if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += text;
        break;
      }
      case 't':
        out += std::string_view(hour < 12 ? "AM" : "PM").substr(0, run >= 2 ? 2 : 1);
        run = std::min<std::size_t>(run, 2);
        break;
      case 'K':
        if (Kind() == DateTimeKind::Utc)
          out += 'Z';
        else if (Kind() == DateTimeKind::Local)
          out += OffsetText(*this, 3);
        run = 1;
        break;
      case 'z':
        out += OffsetText(*this, static_cast<int>(std::min<std::size_t>(run, 3)));
        run = std::min<std::size_t>(run, 3);
        break;
      case '\'':
      case '"': {
        // A quote with no partner copies the rest of the format.
        const std::size_t close = format.find(c, i + 1);
        const std::size_t end = close == std::string_view::npos ? format.size() : close;
        out += format.substr(i + 1, end - i - 1);
        run = (close == std::string_view::npos ? end : end + 1) - i;
        break;
      }
      case '\\':
        if (i + 1 < format.size()) out += format[i + 1];
        run = 2;
        break;
      default:
        out += c;
        run = 1;
        break;
    }
    i += run;
  }
  return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Cursor in(Trim(text));
  int year, month, day;
  if (!in.Digits(4, year)) return std::nullopt;
  const char dateSep = in.Peek();
  if (dateSep != '-' && dateSep != '/') return std::nullopt;
  in.Take(dateSep);
  if (!in.Digits(2, month) || !in.Take(dateSep) || !in.Digits(2, day)) return std::nullopt;
  // DaysInMonth throws outside 1..12, so the month is tested first to keep Parse from throwing.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;

  int hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::int64_t offsetSeconds = 0;
  if (!in.AtEnd()) {
    if (!in.Take('T') && !in.Take(' ')) return std::nullopt;
    in.SkipBlanks();
    if (!in.Digits(2, hour) || !in.Take(':') || !in.Digits(2, minute)) return std::nullopt;
    if (in.Take(':') && !in.Digits(2, second)) return std::nullopt;
    if ((in.Take('.') || in.Take(',')) && !in.Fraction(fraction)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    in.SkipBlanks();
    if (in.Take('Z') || in.Take('z')) {
      kind = DateTimeKind::Utc;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
      const int sign = in.Peek() == '-' ? -1 : 1;
      in.Take(in.Peek());
      int oh = 0, om = 0;
      if (!in.Digits(2, oh)) return std::nullopt;
      // Minutes may follow with or without a colon, or be left out: +02:30, +0230 and +02 are all
      // read.
      if (in.Take(':')) {
        if (!in.Digits(2, om)) return std::nullopt;
      } else if (!in.AtEnd() && !in.Digits(2, om)) {
        return std::nullopt;
      }
      if (oh > 14 || om > 59) return std::nullopt;
      offsetSeconds = sign * (oh * 3600 + om * 60);
      kind = DateTimeKind::Utc;
    }
  }
  if (!in.AtEnd()) return std::nullopt;
  // Subtracting the offset yields UTC: 10:00+02:00 is stored as 08:00 with kind Utc.
  const std::int64_t ticks = DayNumber(year, month, day) * kTicksPerDay +
                             hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                             second * TimeSpan::TicksPerSecond + fraction -
                             offsetSeconds * TimeSpan::TicksPerSecond;
  // An offset can carry a valid date out of range: 0001-01-01T00:00+01:00 lies an hour before tick
  // 0 and gives nullopt.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks, kind);
}

}  // namespace kx
