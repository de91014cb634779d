/*
 * Checks that JSON text survives a round trip exactly, that typed reads refuse values which don't
 * fit, and that bad text yields an error instead of an exception. Reads report success by their
 * return value and leave the target untouched on failure, so callers can put the default in the
 * variable first. The settings tests then show the same rules at work on a file on disk.
 */
#include "engine/io/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/io/app_paths.h"
#include "engine/io/settings.h"
#include "tests/support/harness.h"

namespace {

enum class Colour : int { Red = 0, Green = 1 };

TEST(Json, KeepsOrderAndSixtyFourBitIntegersExactly) {
  kx::OrderedJson j;
  // The sum is odd and far above 2^53, so a trip through a double would round it and change the
  // last digits.
  j["zeta"] = std::int64_t{5233041986427387904} + 12345;
  j["alpha"] = true;
  j["name"] = "한글";
  j["list"] = kx::OrderedJson::array();
  const std::string text = kx::Json::Dump(j);
  EXPECT_EQ(text, "{\"zeta\":5233041986427400249,\"alpha\":true,\"name\":\"한글\",\"list\":[]}");

  const auto back = kx::Json::Parse(text);
  ASSERT_TRUE(back.has_value());
  std::int64_t id = 0;
  ASSERT_TRUE(kx::Json::ReadMember(*back, "zeta", id));
  EXPECT_EQ(id, 5233041986427400249);
  EXPECT_EQ(kx::Json::Dump(*back), text);
}

TEST(Json, ReadMemberLeavesDefaultsForMissingOrUnfitMembers) {
  const auto j = kx::Json::Parse(
      R"({"i":7,"big":9223372036854775807,"neg":-3,"f":2.0,"frac":2.5,"huge":1e300,)"
      R"("s":"x","b":false,"n":null,"e":1,"u":18446744073709551615})");
  ASSERT_TRUE(j.has_value());
  // No member holds -1, so a target that is still -1 proves the failed read wrote nothing.
  int i = -1, fromBig = -1, fromFloat = -1, fromFrac = -1, fromHuge = -1, fromString = -1;
  EXPECT_TRUE(kx::Json::ReadMember(*j, "i", i));
  EXPECT_FALSE(kx::Json::ReadMember(*j, "big", fromBig));  // does not fit 32 bits
  EXPECT_TRUE(kx::Json::ReadMember(*j, "f", fromFloat));   // whole and exact
  EXPECT_FALSE(kx::Json::ReadMember(*j, "frac", fromFrac));
  EXPECT_FALSE(kx::Json::ReadMember(*j, "huge", fromHuge));
  EXPECT_FALSE(kx::Json::ReadMember(*j, "s", fromString));
  EXPECT_EQ(i, 7);
  EXPECT_EQ(fromFloat, 2);
  EXPECT_EQ(fromBig, -1);
  EXPECT_EQ(fromFrac, -1);
  EXPECT_EQ(fromString, -1);

  std::int64_t big = 0, unsignedMax = 0;
  EXPECT_TRUE(kx::Json::ReadMember(*j, "big", big));
  EXPECT_EQ(big, INT64_MAX);
  // This is 2^64 - 1. Reinterpreted as signed it would silently become -1, so the read has to
  // fail.
  EXPECT_FALSE(kx::Json::ReadMember(*j, "u", unsignedMax));
  std::uint32_t fromNeg = 5;
  // A wrapped -3 would read as 4294967293.
  EXPECT_FALSE(kx::Json::ReadMember(*j, "neg", fromNeg));
  EXPECT_EQ(fromNeg, 5u);

  bool b = true, fromInt = true;
  EXPECT_TRUE(kx::Json::ReadMember(*j, "b", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(kx::Json::ReadMember(*j, "i", fromInt));
  std::string s = "default", fromNull = "default", missing = "default";
  EXPECT_TRUE(kx::Json::ReadMember(*j, "s", s));
  // A null member counts like an absent one: the read fails and the default stays.
  EXPECT_FALSE(kx::Json::ReadMember(*j, "n", fromNull));
  EXPECT_FALSE(kx::Json::ReadMember(*j, "absent", missing));
  EXPECT_EQ(s, "x");
  EXPECT_EQ(fromNull, "default");
  Colour c = Colour::Red;
  EXPECT_TRUE(kx::Json::ReadMember(*j, "e", c));
  EXPECT_EQ(c, Colour::Green);
}

TEST(Json, MalformedTextIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(kx::Json::Parse("{\"a\":", &error).has_value());
  EXPECT_FALSE(error.empty());
  // Empty text is an error, not a null value.
  EXPECT_FALSE(kx::Json::Parse("", &error).has_value());
  EXPECT_FALSE(kx::Json::Parse("{} trailing", &error).has_value());
}

TEST(Json, EveryFaultOfATextIsNamedByItsPathAndNeverThrown) {
  // An empty message means the wording isn't compared. The syntax flag separates malformed text
  // from well-formed text whose number is out of range.
  struct Case {
    const char* text;
    const char* pointer;
    bool syntax;
    const char* message;
  };
  // In a path, "~" is written as ~0 and "/" as ~1, so the key "b~/" appears as b~0~1. For "[1, ]"
  // the path names index 1, where the next element was expected.
  const Case cases[] = {
      {R"({"a": [1, {"b~/": 1e999}]})", "/a/1/b~0~1", false, "number overflow parsing '1e999'"},
      {"[-1e400]", "/0", false, "number overflow parsing '-1e400'"},
      {R"({"a": [1, ]})", "/a/1", true, ""},
      {"", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kx::JsonTextError error;
    EXPECT_FALSE(kx::ParseJsonText<nlohmann::json>(c.text, &error).has_value());
    EXPECT_EQ(error.Pointer(), c.pointer);
    EXPECT_EQ(error.syntax, c.syntax);
    if (*c.message) {
      EXPECT_EQ(error.message, c.message);
    }
    // The error argument is optional, and the order-keeping type must refuse the same texts.
    EXPECT_FALSE(kx::ParseJsonText<kx::OrderedJson>(c.text).has_value());
  }
  const auto good = kx::ParseJsonText<kx::OrderedJson>(R"({"z": 1, "a": [true]})");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(kx::Json::Dump(*good), R"({"z":1,"a":[true]})");
}

TEST(Settings, AFileWithANumberBeyondADoubleIsIgnoredWithItsPath) {
  kx::test::Harness h;  // a fresh data folder
  { std::ofstream(kx::AppPaths::DataFolder() / "settings.json") << R"({"volume": 1e999})"; }
  // The harness was already running when the file was written, so the settings must be read again
  // to meet it.
  kx::Settings::Reload();
  // 0.5 is the fallback passed in, returned because the file's only entry was ignored.
  EXPECT_EQ(kx::Settings::GetFloat("volume", 0.5), 0.5);
  EXPECT_TRUE(
      h.HasLine("settings: unreadable settings file settings.json (/volume number overflow parsing "
                "'1e999') ignored"));
  kx::Settings::SetString("name", "\xff");  // not UTF-8: stored replaced, not thrown on
  kx::Settings::Reload();
  // Only the key's survival is checked, not the text that replaced the bad byte.
  EXPECT_TRUE(kx::Settings::HasKey("name"));
}

}  // namespace
