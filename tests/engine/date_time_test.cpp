/*
 * Pins dates, durations and the clock to known values. A DateTime is 64 bits, with ticks of 100 ns
 * since 0001-01-01 in the low 62 and the kind in the top two. Since == looks at ticks alone, the
 * tests compare ToBinaryRaw or Kind wherever the kind matters. Printing and parsing are checked
 * against each other by reading printed text back. The clock is process-wide state, so its test
 * ends by going back to real time.
 */
#include "engine/io/date_time.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/io/clock.h"
#include "engine/io/time_span.h"

namespace {

using kx::DateTime;
using kx::DateTimeKind;
using kx::TimeSpan;

// Shifting by 8 * i takes the lowest byte first whatever the byte order of the host, which copying
// the memory of v would not guarantee.
std::array<std::uint8_t, 8> LittleEndian(std::uint64_t v) {
  std::array<std::uint8_t, 8> out{};
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return out;
}

// Ties each date to its ticks and its raw form, then reads the raw form back. The ticks of
// 2021-02-03 are 0x08D8C7D6A64E4000; Utc sets bit 62 and gives 0x48D8C7D6A64E4000, Local sets bit
// 63, and Unspecified leaves both clear. So the three 2020-01-02 rows share their ticks and differ
// only in the first hex digit: 4, 0 and 8.
TEST(DateTime, StoredValueMatchesTheReferenceTable) {
  struct Case {
    const char* what;
    DateTime value;
    std::int64_t ticks;
    std::uint64_t raw;
  };
  const Case cases[] = {
      {"2021-02-03T00:00:00Z", DateTime(2021, 2, 3, 0, 0, 0, 0, DateTimeKind::Utc),
       637479072000000000, 0x48D8C7D6A64E4000},
      {"MinValue", DateTime::MinValue(), 0, 0},
      {"MinValue Utc", DateTime(0, DateTimeKind::Utc), 0, 0x4000000000000000},
      {"MaxValue", DateTime::MaxValue(), 3155378975999999999, 0x2BCA2875F4373FFF},
      {"MaxValue Utc", DateTime(3155378975999999999, DateTimeKind::Utc), 3155378975999999999,
       0x6BCA2875F4373FFF},
      {"2020-01-02T03:04:05 Utc", DateTime(2020, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc),
       637135310450000000, 0x48D78F306D3B0080},
      {"2020-01-02T03:04:05", DateTime(2020, 1, 2, 3, 4, 5), 637135310450000000,
       0x08D78F306D3B0080},
      {"2020-01-02T03:04:05 Local", DateTime(2020, 1, 2, 3, 4, 5, 0, DateTimeKind::Local),
       637135310450000000, 0x88D78F306D3B0080},
      {"1989-11-03T04:50:29", DateTime(1989, 11, 3, 4, 50, 29), 627616686290000000,
       0x08B5BE0D096C5880},
      {"2024-01-15T12:00:00Z", DateTime(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc),
       638409168000000000, 0x48DC15C17FFE2000},
      {"2025-06-15T12:34:56Z", DateTime(2025, 6, 15, 12, 34, 56, 0, DateTimeKind::Utc),
       638855876960000000, 0x48DDAC0908DF1800},
      {"1970-01-01T00:00:00Z", DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
       621355968000000000, 0x489F7FF5F7B58000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.Ticks(), c.ticks);
    EXPECT_EQ(c.value.ToBinaryRaw(), c.raw);
    const auto back = DateTime::FromBinaryRaw(c.raw);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ToBinaryRaw(), c.raw);
    EXPECT_EQ(back->Kind(), c.value.Kind());
  }
  // The byte with the kind bits, 0x48, comes last because the lowest byte is stored first.
  const std::array<std::uint8_t, 8> expected = {0x00, 0x40, 0x4e, 0xa6, 0xd6, 0xc7, 0xd8, 0x48};
  EXPECT_EQ(LittleEndian(DateTime::Parse("2021-02-03T00:00:00Z")->ToBinaryRaw()), expected);
}

TEST(DateTime, AmbiguousLocalKindBitsReadAsLocalAndSurviveUnchanged) {
  // The leading C sets both kind bits. This fourth pattern reads as Local but must not be folded
  // into the plain Local form: reading and writing it back, even after adding zero seconds, has to
  // give the same 64 bits.
  const auto v = DateTime::FromBinaryRaw(0xC8D87E05A6205C00);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->Kind(), DateTimeKind::Local);
  EXPECT_EQ(v->ToBinaryRaw(), 0xC8D87E05A6205C00u);
  EXPECT_EQ(v->AddSeconds(0).ToBinaryRaw(), 0xC8D87E05A6205C00u);
  // Ticks past 9999-12-31 are refused, as the reader of these values does.
  EXPECT_FALSE(DateTime::FromBinaryRaw(0x4000000000000000ull | 3155378976000000000ull));
}

TEST(DateTime, CalendarParts) {
  const DateTime t(2021, 2, 3, 4, 5, 6, 789, DateTimeKind::Utc);
  EXPECT_EQ(t.Year(), 2021);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 3);
  EXPECT_EQ(t.Hour(), 4);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 6);
  EXPECT_EQ(t.Millisecond(), 789);
  EXPECT_EQ(t.DayOfWeek(), kx::DayOfWeek::Wednesday);
  // January's 31 days plus 3.
  EXPECT_EQ(t.DayOfYear(), 34);
  EXPECT_EQ(t.Date().ToBinaryRaw(),
            DateTime(2021, 2, 3, 0, 0, 0, 0, DateTimeKind::Utc).ToBinaryRaw());
  EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 4, 5, 6, 789));

  EXPECT_EQ(DateTime(2020, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime(2000, 2, 29).DayOfWeek(), kx::DayOfWeek::Tuesday);
  EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), kx::DayOfWeek::Monday);
  EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
  EXPECT_EQ(DateTime::MaxValue().Day(), 31);
  // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is.
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
  // Impossible dates throw instead of rolling over into the next month or year.
  EXPECT_THROW(DateTime(2021, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2021, 13, 1), std::out_of_range);
}

TEST(DateTime, ArithmeticKeepsTheKindAndComparesTicksOnly) {
  const DateTime utc(2021, 1, 31, 23, 0, 0, 0, DateTimeKind::Utc);
  const DateTime later = utc.AddHours(9);
  EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(later.ToString(), "2021-02-01 08:00:00");
  EXPECT_EQ(utc.AddDays(-1).Day(), 30);
  EXPECT_EQ(utc.AddMinutes(90).ToString(), "2021-02-01 00:30:00");
  EXPECT_EQ(utc.AddSeconds(1.5).Millisecond(), 500);
  EXPECT_EQ(utc.AddMilliseconds(0.4).Ticks(), utc.Ticks());  // rounded to whole milliseconds
  // A day the target month lacks is clamped to its last day: January 31 becomes February 28, and
  // February 29 a year later becomes the 28th. The time of day is kept.
  EXPECT_EQ(utc.AddMonths(1).ToString(), "2021-02-28 23:00:00");
  EXPECT_EQ(DateTime(2020, 2, 29).AddYears(1).ToString(), "2021-02-28 00:00:00");
  // Crosses a year boundary backwards: two months reach January 2021, twelve more January 2020.
  EXPECT_EQ(DateTime(2021, 3, 15).AddMonths(-14).ToString(), "2020-01-15 00:00:00");
  EXPECT_EQ(later - utc, TimeSpan::FromHours(9));
  EXPECT_EQ((utc + TimeSpan(1, 0, 0, 0)).Day(), 1);

  // SpecifyKind relabels the value without shifting it to another zone, so the ticks stay equal
  // and only the raw forms differ.
  const DateTime unspecified = DateTime::SpecifyKind(utc, DateTimeKind::Unspecified);
  EXPECT_EQ(unspecified, utc);
  EXPECT_NE(unspecified.ToBinaryRaw(), utc.ToBinaryRaw());
  EXPECT_LT(utc, later);

  // Leaving the years 1 to 9999 throws rather than wraps, whether by ticks, days or months.
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST(DateTime, ParsesIsoAndServerTexts) {
  struct Case {
    const char* text;
    const char* expected;  // "o" form
  };
  // An offset is taken off to reach UTC: 09:00+09:00 is 00:00Z, and 00:00-0130 is 01:30Z. Text
  // without a zone stays Unspecified, so its "o" form has no suffix. Fraction digits past the
  // seventh are cut, not rounded: .123456789 gives .1234567, not .1234568.
  const Case cases[] = {
      {"2021-02-03T00:00:00Z", "2021-02-03T00:00:00.0000000Z"},
      {"2021-02-03T04:05:06.789Z", "2021-02-03T04:05:06.7890000Z"},
      {"2021-02-03T04:05:06.123456789Z", "2021-02-03T04:05:06.1234567Z"},
      {"2021-02-03T09:00:00+09:00", "2021-02-03T00:00:00.0000000Z"},
      {"2021-02-03T00:00:00-0130", "2021-02-03T01:30:00.0000000Z"},
      {"2021-02-03 04:05:06", "2021-02-03T04:05:06.0000000"},
      {"2021/02/03 04:05", "2021-02-03T04:05:00.0000000"},
      {"  2021-02-03  ", "2021-02-03T00:00:00.0000000"},
      {"2021-02-03T00:00:00.0000000Z", "2021-02-03T00:00:00.0000000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = DateTime::Parse(c.text);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->ToString("o"), c.expected);
  }
  // Malformed text gives an empty optional, not an exception. Refused here are an impossible day,
  // unpadded fields, hour 24, an offset of 15 hours, the month-first order and trailing
  // characters.
  for (const char* bad : {"", "2021-02-30", "2021-2-3", "2021-02-03T24:00:00", "2021-02-03X",
                          "2021-02-03T00:00:00+15:00", "02/03/2021", "2021-02-03T00:00:00Zjunk"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DateTime::Parse(bad).has_value());
  }
}

TEST(DateTime, FormatsAndRoundTrips) {
  const DateTime t(2021, 3, 5, 14, 7, 9, 42, DateTimeKind::Utc);
  EXPECT_EQ(t.ToString(), "2021-03-05 14:07:09");
  EXPECT_EQ(t.ToString("yyyy'-'MM'-'dd"), "2021-03-05");
  EXPECT_EQ(t.ToString("yy/M/d h:mm tt"), "21/3/5 2:07 PM");
  EXPECT_EQ(t.ToString("ddd dd MMM yyyy"), "Fri 05 Mar 2021");
  EXPECT_EQ(t.ToString("HH:mm:ss.fff"), "14:07:09.042");
  // FFF drops trailing zeros where fff keeps them; with a fraction of zero the point before it
  // goes too, leaving "00" on the next line.
  EXPECT_EQ(t.ToString("ss.FFF"), "09.042");
  EXPECT_EQ(DateTime(2021, 3, 5).ToString("ss.FFF"), "00");
  EXPECT_EQ(t.ToString("s"), "2021-03-05T14:07:09");
  EXPECT_EQ(t.ToString("u"), "2021-03-05 14:07:09Z");

  // The default text reads back to the second; the round-trip form to the tick and kind.
  EXPECT_EQ(DateTime::Parse(t.ToString())->ToString(), t.ToString());
  // 1234 ticks are 0.1234 ms, finer than the millisecond field, so the round trip fails if the
  // text loses any of its seven fraction digits.
  const DateTime precise = t.AddTicks(1234);
  const auto back = DateTime::Parse(precise.ToString("o"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ToBinaryRaw(), precise.ToBinaryRaw());
}

TEST(DateTime, LocalConversionsRoundTrip) {
  const DateTime utc(2021, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc);
  // The local hour depends on the time zone of the machine and is not asserted; only the way back
  // must restore the same bits.
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime().ToBinaryRaw(), utc.ToBinaryRaw());
}

TEST(TimeSpan, PartsTotalsAndText) {
  const TimeSpan s(1, 2, 3, 4, 500);
  EXPECT_EQ(s.Days(), 1);
  EXPECT_EQ(s.Hours(), 2);
  EXPECT_EQ(s.Minutes(), 3);
  EXPECT_EQ(s.Seconds(), 4);
  EXPECT_EQ(s.Milliseconds(), 500);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_EQ(s.ToString(), "1.02:03:04.5000000");
  // One sign in front covers the whole span, days and time alike.
  EXPECT_EQ((-s).ToString(), "-1.02:03:04.5000000");
  EXPECT_EQ(TimeSpan(0, 0, 30).ToString(), "00:00:30");
  // 0.4 ms rounds to zero whole milliseconds.
  EXPECT_EQ(TimeSpan::FromSeconds(0.0004), TimeSpan::Zero());
  EXPECT_EQ(TimeSpan::FromSeconds(-1.5).Ticks(), -15'000'000);
  // The smallest 64-bit value has no positive counterpart, so text made by negating the ticks
  // first would overflow here.
  EXPECT_EQ(TimeSpan(std::numeric_limits<std::int64_t>::min()).ToString(),
            "-10675199.02:48:05.4775808");
  for (const TimeSpan v : {s, -s, TimeSpan(0, 0, 30), TimeSpan(123), TimeSpan(-1)}) {
    const auto back = TimeSpan::Parse(v.ToString());
    ASSERT_TRUE(back.has_value()) << v.ToString();
    EXPECT_EQ(*back, v);
  }
  // Hours stop at 23, as a longer span is written with days; the next case fails for its unpadded
  // fields.
  EXPECT_FALSE(TimeSpan::Parse("25:00:00").has_value());
  EXPECT_FALSE(TimeSpan::Parse("1:2:3").has_value());
}

TEST(Clock, PinnedAdvancedAndReal) {
  // Pinned with an Unspecified kind on purpose: UtcNow must still report Utc, which == would not
  // reveal.
  const DateTime pinned(2021, 2, 3, 0, 0, 0, 0, DateTimeKind::Unspecified);
  kx::Clock::SetNow(pinned);
  EXPECT_TRUE(kx::Clock::IsPinned());
  EXPECT_EQ(kx::Clock::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(kx::Clock::UtcNow(), pinned);
  EXPECT_EQ(DateTime::UtcNow(), pinned);
  kx::Clock::Advance(TimeSpan::FromHours(25));
  EXPECT_EQ(kx::Clock::UtcNow().ToString(), "2021-02-04 01:00:00");

  kx::Clock::UseRealTime();
  EXPECT_FALSE(kx::Clock::IsPinned());
  const DateTime real = kx::Clock::UtcNow();
  EXPECT_GT(real.Year(), 2020);
  // Without a pin, Advance shifts the running clock. Time passes between the two readings, so the
  // difference is at least ten days and gets a minute of slack.
  kx::Clock::Advance(TimeSpan::FromDays(10));
  const TimeSpan ahead = kx::Clock::UtcNow() - real;
  EXPECT_GE(ahead, TimeSpan::FromDays(10));
  EXPECT_LT(ahead, TimeSpan::FromDays(10) + TimeSpan::FromMinutes(1));
  // Going back to real time also clears the ten-day shift.
  kx::Clock::UseRealTime();
  EXPECT_LT(kx::Clock::UtcNow() - real, TimeSpan::FromMinutes(1));
}

}  // namespace
