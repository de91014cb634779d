/*
 * Checks how the option and user records turn into JSON text and back. Text writes a record
 * through an ordered document, and FromText reads text into a default record; most tests compare
 * the result of one or both. They fix the member order and the compact form, and require reading
 * to tolerate missing, unknown or wrongly typed members. The last test holds the direct writer to
 * the same bytes as the document route, so a change to one writer must be matched in the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/io/json.h"
#include "foundation/records/option_data.h"
#include "foundation/records/user_data.h"

namespace {

// The ordered document keeps members in the order to_json adds them, which the exact text
// comparisons depend on. The unqualified call picks the overload that belongs to the record's
// type.
template <class T>
std::string Text(const T& record) {
  kx::OrderedJson j;
  to_json(j, record);
  return kx::Json::Dump(j);
}

// Reading starts from a default-constructed record, so a member the text lacks keeps its default.
// The parse result is dereferenced directly, so callers must pass valid JSON.
template <class T>
T FromText(const std::string& text) {
  T record;
  from_json(*kx::Json::Parse(text), record);
  return record;
}

// The language is written as its number: the default, Korean, is 0.
TEST(OptionData, DefaultTextIsExact) {
  EXPECT_EQ(Text(OptionData()),
            R"({"bgmOn":true,"sfxOn":true,"joystickReverse":false,"joystickHold":false,)"
            R"("currentLanguage":0})");
}

TEST(OptionData, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  const auto o = FromText<OptionData>(R"({"joystickReverse":true,"volume":3,"bgmOn":"yes"})");
  EXPECT_TRUE(o.bgmOn);  // the wrong type keeps the default too
  EXPECT_TRUE(o.sfxOn);
  EXPECT_TRUE(o.joystickReverse);
  EXPECT_FALSE(o.joystickHold);
  EXPECT_EQ(o.currentLanguage, EGameLanuage::Korean);
}

TEST(OptionData, JoystickReversePassesTheSideOn) {
  bool told = false;
  OptionData::onJoystickReverse() = [&told](bool set) { told = set; };
  OptionData o;
  o.SetJoystickReverse(true);
  // The callback is shared by all OptionData objects and captures a local by reference. It is
  // cleared before the checks, so no later change can call into a variable that no longer exists.
  OptionData::onJoystickReverse() = nullptr;
  EXPECT_TRUE(told);
  EXPECT_TRUE(o.GetJoystickReverse());
}

TEST(UserData, NewRecordTextReadsBackAtItsDefaults) {
  const std::string text = Text(UserData());
  // The nested records and fixed arrays are written whole; lists start empty.
  EXPECT_EQ(text.rfind(R"({"fillData":false,"assembleData":{"generalDataL":{"key":"","exp":0,)"
                       R"("id":0,"level":0,"hasTool":false,"linkTool":[0,0,0,0]},)",
                       0),
            0u);
  EXPECT_NE(text.find(R"("invenBodyItems":[],)"), std::string::npos);
  EXPECT_NE(text.find(R"("dailyQuest":[{"key":"","eQuestType":0,"isClear":false},)"),
            std::string::npos);
  // The two closing braces show that firstTreasureText ends firstExample and that firstExample
  // ends the record.
  EXPECT_NE(text.find(R"("firstTreasureText":false}})"), std::string::npos);
  // No default value contains a space, so a single space anywhere would mean the output is not
  // compact.
  EXPECT_EQ(text.find(' '), std::string::npos);

  const auto back = FromText<UserData>(text);
  EXPECT_EQ(back, UserData());
  EXPECT_EQ(back.level, 1);
  EXPECT_EQ(back.nowChapterPage, 1);
  EXPECT_EQ(back.nowAdventurePage, 1);
  EXPECT_EQ(back.nowchapterDifficalty, 1);
  EXPECT_EQ(back.assembleData.bodyData.linkTool, (std::array<std::int64_t, 4>{0, 0, 0, 0}));
}

TEST(UserData, MemberOrderFollowsTheDeclaration) {
  // The value is copied out of the parse result, which is a temporary that ends with this
  // statement.
  const auto j = *kx::Json::Parse(Text(UserData()));
  std::vector<std::string> names;
  for (const auto& [name, value] : j.items()) names.push_back(name);
  const std::vector<std::string> expected = {"fillData",
                                             "assembleData",
                                             "accountName",
                                             "level",
                                             "exp",
                                             "canFull",
                                             "can",
                                             "maxCan",
                                             "gold",
                                             "cash",
                                             "mileage",
                                             "challengerToken",
                                             "maxChallengerToken",
                                             "purchaseTokenCount",
                                             "brandValue_KMD",
                                             "brandValue_IMT",
                                             "brandValue_288",
                                             "brandValue_SVH",
                                             "attendanceCount",
                                             "needPackBuy",
                                             "hurryPackBuy",
                                             "stoneAdsView",
                                             "canAdsview",
                                             "invenBodyItems",
                                             "invenWheelItems",
                                             "invenWeaponItems",
                                             "invenWeaponPartItems",
                                             "invenToolItems",
                                             "invenItems",
                                             "invenGeneralItems",
                                             "nowChapterPage",
                                             "nowAdventurePage",
                                             "nowchapterDifficalty",
                                             "stageDatas",
                                             "stageQuests",
                                             "chapterNormalQuests",
                                             "chapterHardQuests",
                                             "mainQuest",
                                             "collectionDatas",
                                             "firstExample"};
  // Compares names, order and count together, so adding, removing or moving a member of UserData
  // means updating the list above.
  EXPECT_EQ(names, expected);

  const auto& first = j["firstExample"];
  // The nested records are checked by member count and array length, which catches a dropped or
  // added member without listing them all.
  EXPECT_EQ(first.size(), 54u);
  EXPECT_EQ(first["attendanceCheck"].size(), 14u);
  EXPECT_EQ(first["chapter10_Clear"].size(), 10u);
  EXPECT_EQ(first["chapter10_Reward"].size(), 3u);
  EXPECT_EQ(first["stage3_Clear"].size(), 5u);
  const auto& quest = j["mainQuest"];
  EXPECT_EQ(quest.size(), 42u);
  EXPECT_EQ(quest["weeklyQuest"].size(), 11u);
  EXPECT_EQ(quest.items().begin().key(), "dailyQuest");
  std::string last;
  for (const auto& [name, value] : quest.items()) last = name;
  EXPECT_EQ(last, "nowMapClearCount");
}

// The large id is odd and far above 2^53, so it would change if it passed through a double. Arrays
// keep their fixed size: [1,2] becomes 1, 2, 0, 0. A null list entry becomes a default item and is
// not skipped, so the list still has two.
TEST(UserData, StoredTextWithMissingAndUnknownMembersStillReads) {
  const auto u = FromText<UserData>(
      R"({"level":7,"gold":5233041986427400249,"futureMember":{"x":[1,2]},)"
      R"("invenWeaponItems":[{"id":5233041986427400249,"itemcode":"WP_KMD_001","linkTools":[1,2]},)"
      R"(null],"firstExample":{"prolog_Tuto":true,"attendanceCheck":[true,false,true,true,true,)"
      R"(true,true,true,true,true,true,true,true,true,true,true]}})");
  EXPECT_EQ(u.level, 7);
  EXPECT_EQ(u.gold, 5233041986427400249);
  EXPECT_EQ(u.nowChapterPage, 1);
  ASSERT_EQ(u.invenWeaponItems.size(), 2u);
  EXPECT_EQ(u.invenWeaponItems[0].id, 5233041986427400249);
  EXPECT_EQ(u.invenWeaponItems[0].linkTools, (std::array<std::int64_t, 4>{1, 2, 0, 0}));
  EXPECT_EQ(u.invenWeaponItems[1], InvenItem());
  EXPECT_TRUE(u.firstExample.prolog_Tuto);
  EXPECT_FALSE(u.firstExample.firstTreasureText);
  // The one false entry shows that the values kept their places when the array was cut to 14.
  EXPECT_FALSE(u.firstExample.attendanceCheck[1]);
  EXPECT_TRUE(u.firstExample.attendanceCheck[13]);  // the extra 15th and 16th entries dropped
}

// Compares the two writers with each other and not with a fixed text, so how damaged UTF-8 is
// written is left open as long as both agree.
TEST(UserData, DirectTextEqualsTheDocumentDump) {
  UserData u;
  // The space after \x1f is needed: a hex escape takes in every hex digit that follows, and the d
  // of "del" is one.
  u.accountName = "quote\" back\\ tab\t nl\n ctrl\x01\x1f del\x7f 한글 😀";
  // Covers an empty string, bytes that never occur in UTF-8, a three-byte sequence cut after two,
  // an encoded surrogate and an overlong form.
  u.collectionDatas = {"", "bad \xff\xfe utf8", "cut \xed\x95", "surrogate \xed\xa0\x80",
                       "overlong \xc0\xaf"};
  // The magnitude of the smallest value does not fit in a signed 64-bit integer, so a writer that
  // simply negates it would overflow.
  u.gold = INT64_MIN;
  u.cash = INT64_MAX;
  InvenItem item;
  item.id = std::int64_t{5233041986427387904} + 12345;
  item.linkTools = {-1, INT64_MIN, 0, 7};
  // Two items exercise the separator between list elements; the default record in the loop covers
  // empty lists.
  u.invenItems = {item, item};
  u.mainQuest.weeklyQuest[3].eQuestType = EQuestType::None;
  u.firstExample.stage_Crazy_Reward[1] = true;
  for (const UserData& record : {UserData(), u}) {
    std::string direct;
    AppendJsonText(direct, record);
    EXPECT_EQ(direct, Text(record));
  }
  std::string option;
  AppendJsonText(option, OptionData());
  EXPECT_EQ(option, Text(OptionData()));
}

}  // namespace
