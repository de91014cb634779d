/*
 * Pins down the exact text produced by the composite formatter and the character counting of the
 * UTF-8 helpers. A table of small callables covers the number patterns, alignment, escapes and
 * plain arguments; separate tests cover malformed items, cuts by character and cuts that respect
 * rich-text tags. The expected strings fix the rounding rules as well, so a change in how digits
 * are produced shows up here even if the numeric error is tiny.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "engine/text/utf8.h"

namespace {

struct Case {
  const char* name;
  std::function<std::string()> run;
  const char* expected;
};

TEST(TextFormat, CompositeFormatsTheGameUses) {
  // '#' prints no digit for a zero, hence the empty text, while '0' forces one. 9007199254740993
  // is 2^53 + 1, which a double cannot hold, so it proves integers keep their own path. Width
  // counts characters, not bytes: two Hangul syllables in width 4 get two spaces. A comma after
  // the last digit place divides by 1000, so 1234567 becomes 1234.567 and prints as 1,235. With
  // sections, -3 takes the second one and loses its minus sign, since the parentheses replace it.
  const std::vector<Case> cases = {
      // Money: grouped by three, nothing at all for zero.
      {"group", [] { return kx::Format("{0:#,###}", 1234567); }, "1,234,567"},
      {"group zero", [] { return kx::Format("{0:#,###}", 0); }, ""},
      {"group small", [] { return kx::Format("{0:#,###}", 999); }, "999"},
      {"group 1000", [] { return kx::Format("{0:#,###}", 1000); }, "1,000"},
      {"group negative", [] { return kx::Format("{0:#,###}", -1234); }, "-1,234"},
      {"group int64", [] { return kx::Format("{0:#,###}", std::int64_t{9007199254740993}); },
       "9,007,199,254,740,993"},
      {"group float rounds", [] { return kx::Format("{0:#,###}", 1234.5f); }, "1,235"},
      // Timers.
      {"D2", [] { return kx::Format("{0:D2}", 5); }, "05"},
      {"D2 wide", [] { return kx::Format("{0:D2}", 123); }, "123"},
      {"D2 negative", [] { return kx::Format("{0:D2}", -5); }, "-05"},
      {"D2 zero", [] { return kx::Format("{0:D2}", 0); }, "00"},
      {"timer", [] { return kx::Format("{0:D2}:{1:D2}", 4, 59); }, "04:59"},
      // At most one decimal; a float keeps 7 digits before it is rounded.
      {"0.# 2.5", [] { return kx::Format("{0:0.#}", 2.5f); }, "2.5"},
      {"0.# 3", [] { return kx::Format("{0:0.#}", 3.0f); }, "3"},
      {"0.# third", [] { return kx::Format("{0:0.#}", 10.0f / 3.0f); }, "3.3"},
      {"0.# 2.35f", [] { return kx::Format("{0:0.#}", 2.35f); }, "2.4"},
      {"0.# half up", [] { return kx::Format("{0:0.#}", 2.25); }, "2.3"},
      {"0.# tiny", [] { return kx::Format("{0:0.#}", 0.04f); }, "0"},
      {"0.# 0.05f", [] { return kx::Format("{0:0.#}", 0.05f); }, "0.1"},
      {"0.# large", [] { return kx::Format("{0:0.#}", 1234.56); }, "1234.6"},
      {"0.# zero", [] { return kx::Format("{0:0.#}", 0.0f); }, "0"},
      // The general form of a float: 7 significant digits.
      {"float 0.1", [] { return kx::Format("{0}", 0.1f); }, "0.1"},
      {"float 1234567", [] { return kx::Format("{0}", 1234567.0f); }, "1234567"},
      {"float 12345678", [] { return kx::Format("{0}", 12345678.0f); }, "1.234568E+07"},
      {"float 1.5e-5", [] { return kx::Format("{0}", 1.5e-5f); }, "1.5E-05"},
      {"float 1e-4", [] { return kx::Format("{0}", 0.0001f); }, "0.0001"},
      {"float third", [] { return kx::Format("{0}", 1.0f / 3.0f); }, "0.3333333"},
      {"float 120", [] { return kx::Format("{0}", 120.0f); }, "120"},
      {"float -2.5", [] { return kx::Format("{0}", -2.5f); }, "-2.5"},
      {"float 0", [] { return kx::Format("{0}", 0.0f); }, "0"},
      {"float 1e8", [] { return kx::Format("{0}", 1e8f); }, "1E+08"},
      {"float tie away", [] { return kx::Format("{0}", 1234566.5f); }, "1234567"},
      {"float nan", [] { return kx::Format("{0}", std::numeric_limits<float>::quiet_NaN()); },
       "NaN"},
      // ... and of a double: 15.
      {"double 0.1", [] { return kx::Format("{0}", 0.1); }, "0.1"},
      {"double third", [] { return kx::Format("{0}", 1.0 / 3.0); }, "0.333333333333333"},
      {"double 1e15", [] { return kx::Format("{0}", 1e15); }, "1E+15"},
      {"double 15 digits", [] { return kx::Format("{0}", 123456789012345.0); }, "123456789012345"},
      // Integers, texts and several arguments.
      {"int", [] { return kx::Format("{0}", -7); }, "-7"},
      {"int64 max", [] { return kx::Format("{0}", std::numeric_limits<std::int64_t>::max()); },
       "9223372036854775807"},
      {"int64 min", [] { return kx::Format("{0}", std::numeric_limits<std::int64_t>::min()); },
       "-9223372036854775808"},
      {"uint64 max", [] { return kx::Format("{0}", std::numeric_limits<std::uint64_t>::max()); },
       "18446744073709551615"},
      {"bool", [] { return kx::Format("{0}", true); }, "True"},
      {"char", [] { return kx::Format("{0}{1}", 'x', static_cast<signed char>(7)); }, "x7"},
      {"text", [] { return kx::Format("Purchasing product asychronously: '{0}'", "gem_100"); },
       "Purchasing product asychronously: 'gem_100'"},
      {"two args",
       [] {
         // The arguments mix a std::string and a literal, and both must come out as plain text.
         return kx::Format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                           std::string("gem_100"), "UserCancelled");
       },
       "OnPurchaseFailed: FAIL. Product: 'gem_100', PurchaseFailureReason: UserCancelled"},
      {"reordered", [] { return kx::Format("{1} / {0}", 10, 3); }, "3 / 10"},
      {"braces", [] { return kx::Format("{{{0}}} }}{{", 5); }, "{5} }{"},
      {"align right", [] { return kx::Format("[{0,5}]", 42); }, "[   42]"},
      {"align left", [] { return kx::Format("[{0,-5}]", 42); }, "[42   ]"},
      {"align chars", [] { return kx::Format("[{0,4}]", "전투"); }, "[  전투]"},
      {"align and spec", [] { return kx::Format("[{0,6:#,###}]", 12345); }, "[12,345]"},
      // Other patterns a maintainer would reach for.
      {"F2", [] { return kx::Format("{0:F2}", 1.005); }, "1.01"},
      {"F1 float", [] { return kx::Format("{0:F1}", 0.25f); }, "0.3"},
      {"N0", [] { return kx::Format("{0:N0}", 1234567.0); }, "1,234,567"},
      {"N int", [] { return kx::Format("{0:N}", 1234); }, "1,234.00"},
      {"padded", [] { return kx::Format("{0:00}", 7); }, "07"},
      {"fixed decimals", [] { return kx::Format("{0:#,##0.00}", 1234.5); }, "1,234.50"},
      {"fixed decimals zero", [] { return kx::Format("{0:#,##0.00}", 0); }, "0.00"},
      {"percent", [] { return kx::Format("{0:0%}", 0.25); }, "25%"},
      {"literal", [] { return kx::Format("{0:0'x'}", 3); }, "3x"},
      {"thousands scale", [] { return kx::Format("{0:#,##0,}", 1234567); }, "1,235"},
      {"sections", [] { return kx::Format("{0:0;(0);zero}", -3); }, "(3)"},
      {"zero section", [] { return kx::Format("{0:0;(0);zero}", 0); }, "zero"},
      {"to string", [] { return kx::ToString(2.5f / 2.0f, "0.#"); }, "1.3"},
  };
  // The check is not fatal, so one wrong row does not hide the rest; the name tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(TextFormat, MalformedItemsAreLoggedAndCopiedVerbatim) {
  // Emptied first because the count at the end must cover these four calls alone.
  kx::Debug::ClearRecent();
  EXPECT_EQ(kx::Format("a {1} b", 1), "a {1} b");
  EXPECT_EQ(kx::Format("a {0", 1), "a {0");
  EXPECT_EQ(kx::Format("{x}", 1), "{x}");
  // Here the item is not copied: the argument falls back to its general form, and the mismatch is
  // still logged.
  EXPECT_EQ(kx::Format("{0:D2}", 1.5f), "1.5");  // D is for integers only
  EXPECT_EQ(kx::Debug::RecentLines().size(), 4u);
}

TEST(Utf8Text, CountsAndCutsHangulByCharacter) {
  const std::string text = "전투 시작!";
  // Four Hangul syllables of 3 bytes each plus a space and '!' make 14 bytes but 6 characters.
  EXPECT_EQ(text.size(), 14u);
  EXPECT_EQ(kx::Utf8::CountChars(text), 6u);
  EXPECT_EQ(kx::Utf8::TakeChars(text, 1), "전");
  EXPECT_EQ(kx::Utf8::TakeChars(text, 4), "전투 시");
  EXPECT_EQ(kx::Utf8::TakeChars(text, 99), text);
  // The literal is split because "\xFFa" would be read as one hex escape. The count is 1 for \xFF,
  // 1 for 'a' and 2 for the cut-off sequence \xEC\xA0.
  EXPECT_EQ(kx::Utf8::CountChars("\xFF"
                                 "a\xEC\xA0"),
            4u);  // malformed bytes count one each
}

TEST(Utf8Text, TypedCharactersSkipRichTextTags) {
  const std::string line = "반경 <color=red>2.5</color> <b>타일</b>";
  // Three characters before the first tag, three in "2.5", one space and two in the bold part make
  // 9; the tags count nothing.
  EXPECT_EQ(kx::Utf8::CountTypedChars(line), 9u);
  EXPECT_EQ(kx::Utf8::StripTags(line), "반경 2.5 타일");
  EXPECT_EQ(kx::Utf8::TakeTypedChars(line, 0), "");
  // The cut falls right before the color tag, so the tag is not opened for an empty run.
  EXPECT_EQ(kx::Utf8::TakeTypedChars(line, 3), "반경 ");
  // A cut inside a tag closes it, so a partly typed line stays well formed.
  EXPECT_EQ(kx::Utf8::TakeTypedChars(line, 4), "반경 <color=red>2</color>");
  EXPECT_EQ(kx::Utf8::TakeTypedChars(line, 6), "반경 <color=red>2.5</color>");
  EXPECT_EQ(kx::Utf8::TakeTypedChars(line, 8), "반경 <color=red>2.5</color> <b>타</b>");
  EXPECT_EQ(kx::Utf8::TakeTypedChars(line, 99), line);
  // Nested tags are closed from the inside out, and the '!' beyond the cut is dropped.
  EXPECT_EQ(kx::Utf8::TakeTypedChars("<size=40><color=#FF0000>적</color>!</size>", 1),
            "<size=40><color=#FF0000>적</color></size>");
  // Not tags: a lone '<', an unknown name, a tag that needs a value and has none.
  EXPECT_EQ(kx::Utf8::CountTypedChars("a < b"), 5u);
  // Text that only looks like a tag is typed like any other: all 12 characters count, angle
  // brackets included.
  EXPECT_EQ(kx::Utf8::CountTypedChars("<colour=red>"), 12u);
  EXPECT_EQ(kx::Utf8::CountTypedChars("<color>"), 7u);
}

}  // namespace
