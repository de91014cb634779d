#pragma once
// A signed length of time in 100-nanosecond ticks, with the arithmetic and text forms that the
// game's timers and stamps use.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

class TimeSpan final {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 600'000'000;
  static constexpr std::int64_t TicksPerHour = 36'000'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  /// The parts are added together; any of them may be negative or out of its usual range.
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
      : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
               seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  /// Fractional amounts are rounded to the nearest millisecond (as the game's runtime did).
  /// Throws std::overflow_error when the result does not fit in 64-bit ticks.
  static TimeSpan FromDays(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMilliseconds(double value);

  constexpr std::int64_t Ticks() const { return ticks_; }
  /// Whole components (truncated toward zero; all carry the sign of the span).
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
  }
  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
  constexpr TimeSpan& operator+=(TimeSpan other) {
    ticks_ += other.ticks_;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan other) {
    ticks_ -= other.ticks_;
    return *this;
  }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  /// "[-][d.]hh:mm:ss[.fffffff]" (the constant form), e.g. "1.02:03:04.5000000", "00:00:30".
  std::string ToString() const;
  /// Reads the form ToString writes (the day and fraction parts optional); nullopt otherwise.
  static std::optional<TimeSpan> Parse(std::string_view text);

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace kx
