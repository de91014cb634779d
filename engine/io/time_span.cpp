/*
 * Converts tick counts from scaled doubles and to and from text. The From methods differ only in
 * the milliseconds per unit they hand to Interval, which does the checks and rounding. ToString
 * splits the magnitude into fields, and Parse reads the fields left to right with ReadDigits,
 * checks their ranges and adds them up.
 */
#include "engine/io/time_span.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kx {
namespace {

TimeSpan Interval(double value, double scale) {
  // Tested apart from the range check, since NaN compares false with both limits and would reach
  // the integer cast.
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan: value is not a number");
  // The cast below truncates, so adding half first rounds halves away from zero: 1.5 becomes 2.0
  // and gives 2, -1.5 gives -2, and 2.4 becomes 2.9 and gives 2.
  const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
  constexpr double kMaxMillis = 922337203685477.0;  // int64 max ticks / ticks per ms
  if (millis > kMaxMillis || millis < -kMaxMillis) throw std::overflow_error("TimeSpan too long");
  return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Takes at most maxCount digits and leaves any further one for the caller's next check to refuse:
// in "00:000:00" the minutes read "00" and the third 0 is not a colon. On failure `pos` and `out`
// are unchanged.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t minCount, std::size_t maxCount,
                std::int64_t& out) {
  std::size_t end = pos;
  while (end < text.size() && end - pos < maxCount && text[end] >= '0' && text[end] <= '9') ++end;
  if (end - pos < minCount) return false;
  out = 0;
  for (std::size_t i = pos; i < end; ++i) out = out * 10 + (text[i] - '0');
  pos = end;
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double value) {
  return Interval(value, 86'400'000.0);
}
TimeSpan TimeSpan::FromHours(double value) {
  return Interval(value, 3'600'000.0);
}
TimeSpan TimeSpan::FromMinutes(double value) {
  return Interval(value, 60'000.0);
}
TimeSpan TimeSpan::FromSeconds(double value) {
  return Interval(value, 1'000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
  return Interval(value, 1.0);
}

std::string TimeSpan::ToString() const {
  // Work on the magnitude in unsigned so that the most negative span prints correctly.
  const bool negative = ticks_ < 0;
  const std::uint64_t mag =
      negative ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
  const std::uint64_t days = mag / TicksPerDay;
  const std::uint64_t rest = mag % TicksPerDay;
  const unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
  const unsigned minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
  const unsigned seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
  const unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);
  // The longest text, "-10675199.02:48:05.4775808", has 26 characters.
  char buf[64];
  int n = 0;
  if (negative) buf[n++] = '-';
  if (days != 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", (unsigned long long)days);
  n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", hours, minutes, seconds);
  if (fraction != 0) std::snprintf(buf + n, sizeof buf - n, ".%07u", fraction);
  return buf;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++pos;
  std::int64_t first = 0, hours = 0, minutes = 0, seconds = 0, days = 0;
  // The first number is days if a '.' follows and hours otherwise: "1.02:03:04" has 1 day,
  // "02:03:04" has 2 hours.
  if (!ReadDigits(text, pos, 1, 8, first)) return std::nullopt;
  if (pos < text.size() && text[pos] == '.') {
    days = first;
    ++pos;
    if (!ReadDigits(text, pos, 1, 2, hours)) return std::nullopt;
  } else {
    hours = first;
    if (hours > 99) return std::nullopt;
  }
  if (pos >= text.size() || text[pos++] != ':') return std::nullopt;
  if (!ReadDigits(text, pos, 2, 2, minutes)) return std::nullopt;
  if (pos >= text.size() || text[pos++] != ':') return std::nullopt;
  if (!ReadDigits(text, pos, 2, 2, seconds)) return std::nullopt;
  std::int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t start = pos;
    if (!ReadDigits(text, pos, 1, 7, fraction)) return std::nullopt;
    // Pads to seven digits so that the value counts ticks: ".5" reads as 5 and becomes 5,000,000,
    // half a second.
    for (std::size_t i = pos - start; i < 7; ++i) fraction *= 10;
  }
  if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  if (days > 10'675'199) return std::nullopt;  // beyond the 64-bit tick range
  const std::int64_t ticks = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                             seconds * TicksPerSecond + fraction;
  return TimeSpan(negative ? -ticks : ticks);
}

}  // namespace kx
