/*
 * Converts between the device clock, system time points and fixed-width UTC text with
 * milliseconds. DeviceClockNow rebases engine ticks onto the Unix epoch, FormatUtcText splits a
 * time into whole seconds and milliseconds, and ParseUtcText reverses that and rejects text left
 * over at the end.
 */
#include "services/game_server/time_text.h"

#include <cstdio>
#include <ctime>

#include "engine/io/clock.h"

namespace kx::svc {

SystemTime DeviceClockNow() {
  // 1970-01-01T00:00:00 in ticks of 100 nanoseconds.
  constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  const std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>> since(
      kx::Clock::UtcNow().Ticks() - kUnixEpochTicks);
  // The clock's own period depends on the standard library and may be coarser than 100 ns, so the
  // conversion needs an explicit cast.
  return SystemTime(std::chrono::duration_cast<SystemTime::duration>(since));
}

std::string FormatUtcText(SystemTime t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
  std::int64_t total = ms.count();
  std::int64_t secs = total / 1000;
  int millis = static_cast<int>(total % 1000);
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1 ms,
  // secs 0 and millis -1 become secs -1 and millis 999, printed as 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    --secs;
  }
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

std::optional<SystemTime> ParseUtcText(std::string_view text) {
  int y, mo, d, h, mi, s, ms = 0;
  const std::string str(text);
  int consumed = 0;
  // %n stores how many characters were read but is not counted in the result, hence 6 for the six
  // fields.
  if (std::sscanf(str.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) !=
      6)
    return std::nullopt;
  std::string_view rest = text.substr(static_cast<std::size_t>(consumed));
  if (!rest.empty() && rest.front() == '.') {
    // A fraction needs the dot and three digits, so ".5Z" fails; a fourth digit stays in rest and
    // fails the "Z" test below.
    if (rest.size() < 4) return std::nullopt;
    ms = 0;
    for (int i = 1; i <= 3; ++i) {
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
      ms = ms * 10 + (rest[i] - '0');
    }
    rest.remove_prefix(4);
  }
  if (rest != "Z" && !rest.empty()) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  const std::time_t tt = timegm(&tm);
  return std::chrono::system_clock::from_time_t(tt) + std::chrono::milliseconds(ms);
}

}  // namespace kx::svc
