/*
 * Checks how the player, option and time records travel to disk and back, down to single bytes,
 * and what happens to damaged files and interrupted writes. Player and option records become text,
 * which RoomRapping encrypts with the key and IV from SaveConfig and SaveLoadData stores as one
 * binary byte array. The time record is stored unencrypted as a class record with named members.
 * Loading runs the same path backwards and reports Loaded, Created or Damaged. Expected bytes,
 * stamps and file names depend on the key, IV and clock that the fixture sets before each test.
 */
#include "foundation/saves/save_load_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/atomic_file.h"
#include "engine/io/clock.h"
#include "engine/io/json.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "foundation/saves/room_rapping.h"
#include "foundation/saves/save_config.h"
#include "save_test_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Blanks are dropped first, so expected bytes can be grouped by field: "0F 01000000" gives five
// bytes. Digits are then read in pairs.
Bytes Hex(std::string_view hex) {
  Bytes out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}
// Copies the characters alone, with no length in front and no closing zero.
Bytes Ascii(std::string_view text) {
  return Bytes(text.begin(), text.end());
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A view, not a copy: the text has to outlive the span.
std::span<const std::uint8_t> Span(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The same instant to which SaveTestFolder pins the clock; the two must be changed together.
const kx::DateTime kNow(2024, 1, 15, 12, 0, 0, 0, kx::DateTimeKind::Utc);

// A record with values that a careless round trip would lose: numbers beyond 32 bits, a negative
// count, text outside ASCII, and single entries set in the middle of lists.
UserData FilledUser() {
  UserData u;
  u.fillData = true;
  u.accountName = "기동대장";
  u.level = 12;
  // Above 4,294,967,295, so it does not fit in 32 bits.
  u.gold = 9'000'000'000;
  u.brandValue_288 = 77;
  u.canAdsview = true;
  // Gives 5233041986427400249, far above 2^53. Passing through a double would round it, since
  // doubles of this size lie 1024 apart.
  const std::int64_t id = std::int64_t{5233041986427387904} + 12345;
  InvenItem body;
  body.id = id;
  body.itemcode = "BD_KMD_02_001";
  body.level = 3;
  body.isCompleteItem = true;
  body.isLinkTool = true;
  // The largest signed 64-bit value tests the upper limit of the number format.
  body.linkTools = {id + 1, id + 2, id + 3, INT64_MAX};
  u.invenBodyItems.push_back(body);
  InvenItem tool;
  tool.id = id + 1;
  tool.itemcode = "TO_WP_019";
  tool.linkTools[0] = id;
  u.invenToolItems.push_back(tool);
  u.invenGeneralItems.push_back({.id = 42, .itemcode = "Nino", .parts = 5});
  u.assembleData.bodyData = {.key = "BD_KMD_02_001",
                             .exp = 9,
                             .id = id,
                             .level = 3,
                             .hasTool = true,
                             .linkTool = {id + 1, id + 2, id + 3, 0}};
  u.assembleData.weaponKeyList.push_back({.slotKey = "C", .weaponData = {.key = "WP_KMD_001"}});
  u.stageDatas.push_back({.key = "Chapter_1_1",
                          .eStageDataType = EStageDataType::Dialogue,
                          .number = 0,
                          .dialogueKey = "Intro"});
  u.chapterNormalQuests.push_back(
      {.key = "Chapter_1_1",
       .eStageQuestTypes = {EStageQuestType::EnemyKill, EStageQuestType::Health,
                            EStageQuestType::MapClear},
       .nowValue = {3, 100, 1},
       .isClear = true});
  u.mainQuest.dailyQuest[5] = {.key = "DQ_05", .eQuestType = EQuestType::WatchAD, .isClear = true};
  u.mainQuest.mapClearQuest.push_back({.key = "MQ_1", .eQuestType = EQuestType::MapClear});
  u.mainQuest.weeklyCount[10] = -4;
  u.mainQuest.nowMapClearCount = 31;
  u.collectionDatas = {"WP_KMD_001", "BD_KMD_02_001"};
  u.firstExample.chapter10_Reward[2] = true;
  u.firstExample.lobby_Tuto8 = true;
  u.firstExample.firstTreasureText = true;
  return u;
}

// Adds nothing to the base; it gives these tests their suite name.
class SaveLoadDataTest : public SaveTestFolder {};

// Pins the file format itself. A round trip alone would still pass if writer and reader changed
// together, yet existing files would no longer load.
TEST_F(SaveLoadDataTest, DefaultOptionFileIsByteExact) {
  ASSERT_TRUE(SaveLoadData::SaveOptionData(OptionData()));
  const Bytes file = ReadBytes(PathOf("/kxm_opdata.bin"));
  // AES-192-CBC of the 92-byte default text under the test key and IV (computed with OpenSSL).
  const Bytes cipher =
      Hex("c12791ede2930e60169c059185ffe5c611268b36b3e371a31a4d39697dc470d9"
          "ef1c9de334f74281c02596f570b220447301c2ec96f08ee717415206492dd8fc"
          "3682f54b593d2fd87f87c7ac061f6e39f54dcf304e698695b39a69e1aee7554f");
  // A 17-byte stream header, then the array record: type 0F, object id 1, length 60 hex = 96,
  // element type 02 for bytes. The 92 text bytes are padded to 96. With the closing 0B that makes
  // 27 + 96 + 1 = 124 bytes.
  const Bytes expected = Cat(
      {Hex("00 01000000 FFFFFFFF 01000000 00000000 0F 01000000 60000000 02"), cipher, Hex("0B")});
  EXPECT_EQ(file.size(), 124u);
  EXPECT_EQ(file, expected);
  // The file name begins with a slash. Joined by std::filesystem's own operator it would count as
  // an absolute path and replace the folder, so this checks that the file lands inside.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "kxm_opdata.bin"));
}

// Loading without a file is no error: defaults are returned with the status Created and written at
// once, so the next load finds a file.
TEST_F(SaveLoadDataTest, FirstRunCreatesDefaultOptionsThenReadsThemBack) {
  EXPECT_TRUE(SaveLoadData::isFirstRun());
  const auto first = SaveLoadData::LoadOptionData();
  EXPECT_EQ(first.status, ESaveLoadStatus::Created);
  ASSERT_TRUE(first.ok());
  EXPECT_TRUE(first.record->bgmOn);
  EXPECT_TRUE(first.record->sfxOn);
  EXPECT_EQ(ReadBytes(PathOf(SaveLoadData::optionFile)).size(), 124u);

  OptionData changed;
  changed.SetSfx(false);
  changed.SetJoystickHold(true);
  ASSERT_TRUE(SaveLoadData::SaveOptionData(changed));
  const auto second = SaveLoadData::LoadOptionData();
  EXPECT_EQ(second.status, ESaveLoadStatus::Loaded);
  // Compares an optional with a plain record; an empty optional would count as unequal.
  EXPECT_EQ(second.record, changed);
  EXPECT_TRUE(kx::Debug::HasLine(PathOf(SaveLoadData::optionFile).string()));
  EXPECT_TRUE(SaveLoadData::isFirstRun());  // the player file is what counts
}

// The first load creates the player file, which ends the first run. The filled record is then
// saved over it and compared as a whole.
TEST_F(SaveLoadDataTest, PlayerRecordRoundTripsInEveryField) {
  const auto created = SaveLoadData::LoadUserData();
  EXPECT_EQ(created.status, ESaveLoadStatus::Created);
  EXPECT_EQ(created.record, UserData());
  EXPECT_FALSE(SaveLoadData::isFirstRun());

  const UserData saved = FilledUser();
  ASSERT_TRUE(SaveLoadData::SaveUserData(saved));
  const auto loaded = SaveLoadData::LoadUserData();
  ASSERT_EQ(loaded.status, ESaveLoadStatus::Loaded);
  EXPECT_EQ(*loaded.record, saved);
  // Written out as a literal, so that an error shared by both records cannot hide.
  EXPECT_EQ(loaded.record->invenBodyItems[0].id, 5233041986427400249);
  EXPECT_EQ(loaded.record->invenBodyItems[0].linkTools[3], INT64_MAX);
}

// Padding adds 1 to 16 bytes: 15 become 16, 16 become 32, 17 become 32 and 95 become 96. Zero is
// not among the lengths because empty text is refused.
TEST_F(SaveLoadDataTest, FileIsCipherPlus28AndCipherRoundsUpToWholeBlocks) {
  const std::string key = kTestKey, iv = kTestIV;
  for (std::size_t n : {1u, 15u, 16u, 17u, 32u, 95u}) {
    const auto cipher = RoomRapping::EncryptStringToBytes(std::string(n, 'x'), Span(key), Span(iv));
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;  // a full extra block at a multiple of 16
  }
  const UserData u = FilledUser();
  ASSERT_TRUE(SaveLoadData::SaveUserData(u));
  kx::OrderedJson j;
  to_json(j, u);
  // Dumps the record the way the save does; another layout or field order with a different length
  // would break the size below.
  const std::size_t textBytes = kx::Json::Dump(j).size();
  // The 28 are the 27 bytes before the cipher and the one closing byte.
  EXPECT_EQ(ReadBytes(PathOf(SaveLoadData::dataFile)).size(), (textBytes / 16 + 1) * 16 + 28);
}

// A wrong key must not cost the player the file: the load gives no record, and the bytes are kept
// under another name.
TEST_F(SaveLoadDataTest, AnotherKeyFailsCleanlyAndMovesTheFileAside) {
  ASSERT_TRUE(SaveLoadData::SaveUserData(FilledUser()));
  const Bytes original = ReadBytes(PathOf(SaveLoadData::dataFile));
  // 24 bytes like the first key, so the setter accepts it and the failure comes from the load.
  ASSERT_TRUE(SaveConfig::SetKeyText("Another-key-0123456789ab"));

  // Shows the rule for callers: take over the record only when ok() is true, so a failed load
  // leaves the data in memory as it was.
  UserData held;  // what the holder has in memory
  held.level = 5;
  const auto result = SaveLoadData::LoadUserData();
  if (result.ok()) held = *result.record;
  EXPECT_EQ(result.status, ESaveLoadStatus::Damaged);
  EXPECT_FALSE(result.record.has_value());
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(held.level, 5);

  // The ending is the pinned clock in UTC, 2024-01-15 12:00:00.
  const std::string aside = "kxm_udata.bin.damaged-20240115T120000Z";
  EXPECT_EQ(result.movedTo, folder_ / aside);
  EXPECT_EQ(ReadBytes(folder_ / aside), original);
  EXPECT_FALSE(std::filesystem::exists(PathOf(SaveLoadData::dataFile)));
  EXPECT_TRUE(kx::Debug::HasLine("SaveLoadData: cannot load " +
                                 PathOf(SaveLoadData::dataFile).string() + ": " + result.error +
                                 "; moved aside to " + (folder_ / aside).string()));
}

// Empty input counts as null. The arguments are tested in the order text, key, IV, and the first
// empty one is named, so a call with all three empty blames the text.
TEST_F(SaveLoadDataTest, EncryptionArgumentErrorsNameTheArgument) {
  const std::string key = kTestKey, iv = kTestIV;
  std::string error;
  EXPECT_FALSE(RoomRapping::EncryptStringToBytes("", Span(key), Span(iv), &error));
  EXPECT_EQ(error, "Value cannot be null. (Parameter 'plainText')");
  EXPECT_FALSE(RoomRapping::EncryptStringToBytes("", {}, {}, &error));  // tested in order
  EXPECT_NE(error.find("'plainText'"), std::string::npos);
  EXPECT_FALSE(RoomRapping::EncryptStringToBytes("{}", {}, Span(iv), &error));
  EXPECT_NE(error.find("'Key'"), std::string::npos);
  EXPECT_FALSE(RoomRapping::EncryptStringToBytes("{}", Span(key), {}, &error));
  EXPECT_NE(error.find("'IV'"), std::string::npos);
  EXPECT_FALSE(RoomRapping::DecryptStringFromBytes({}, Span(key), Span(iv), &error));
  EXPECT_NE(error.find("'cipherText'"), std::string::npos);

  // A leading byte-order mark is skipped on the way back.
  const auto cipher = RoomRapping::EncryptStringToBytes("\xEF\xBB\xBF{}", Span(key), Span(iv));
  EXPECT_EQ(RoomRapping::DecryptStringFromBytes(*cipher, Span(key), Span(iv)), "{}");
}

// Fixed results from another implementation pin the format, which the round trips alone could not.
// Five bytes of text fill one 16-byte block, or 24 Base64 characters.
TEST_F(SaveLoadDataTest, Base64PairRoundTrips) {
  // OpenSSL: AES-128-CBC of "hello", key = IV = "abc" padded with zero bytes.
  EXPECT_EQ(RoomRapping::Encrypt("hello", "abc"), "3G8E8Mq/J9QzUbl/kZpw0A==");
  EXPECT_EQ(RoomRapping::Decrypt("3G8E8Mq/J9QzUbl/kZpw0A==", "abc"), "hello");
  // The key has 20 bytes, more than the cipher's 16, and the text mixes one-byte and multi-byte
  // characters.
  const auto long_text = RoomRapping::Encrypt("한글 text of some length", "a key longer than 16");
  EXPECT_EQ(RoomRapping::Decrypt(*long_text, "a key longer than 16"), "한글 text of some length");
  // Bad Base64 gives an empty result and not an exception.
  EXPECT_FALSE(RoomRapping::Decrypt("not base64!", "abc"));
}

// Covers the three kinds a stamp can have: UTC, local and unspecified. The untouched stamps read
// the clock on construction, so call this only after the fixture has pinned it.
TimeRecord SampleTimeRecord() {
  TimeRecord t;  // every stamp at the pinned clock
  t.canUtcTime = kx::DateTime(2021, 2, 3, 0, 0, 0, 0, kx::DateTimeKind::Utc);
  t.weekQuestTime = kx::DateTime(2020, 1, 2, 3, 4, 5, 0, kx::DateTimeKind::Local);
  t.dayQuestTime = kx::DateTime(1989, 11, 3, 4, 50, 29);  // unspecified
  t.questSync = true;
  t.reviewPopCheck9 = true;
  return t;
}

TEST_F(SaveLoadDataTest, TimeFileIsByteExact) {
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(SampleTimeRecord()));
  // One length byte, then the characters: "canUtcTime" is stored as 0A and ten letters. One byte
  // is enough for names up to 127 characters.
  auto name = [](std::string_view n) {
    return Cat({Bytes{static_cast<std::uint8_t>(n.size())}, Ascii(n)});
  };
  // Eight bytes, lowest first. The two highest bits hold the kind and the rest the ticks, so the
  // last byte is 48 for UTC; the local stamp below ends in 88 and the unspecified one in 08.
  const Bytes now = Hex("00 20 FE 7F C1 15 DC 48");  // 2024-01-15T12:00:00Z
  // Stream header, library record (46 hex = 70 characters), then the class record with its name
  // and 15 hex = 21 members. After the names come 21 bytes marking each member as primitive, then
  // the types: ten times 0D for dates, eleven times 01 for flags. The library id precedes the
  // values, which follow the order of the names, so moving a member means moving its name, type
  // and value together.
  const Bytes expected = Cat({
      Hex("00 01000000 FFFFFFFF 01000000 00000000"),
      Hex("0C 02000000 46"),
      Ascii("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
      Hex("05 01000000"),
      name("TimeRecord"),
      Hex("15000000"),
      name("canUtcTime"),
      name("tokenUtcTime"),
      name("attendanceTime"),
      name("stoneAdsTime"),
      name("canAdsTime"),
      name("needPackTime"),
      name("hurryPackTime"),
      name("warhornTime"),
      name("dayQuestTime"),
      name("weekQuestTime"),
      name("questSync"),
      name("tokenSync"),
      name("reviewPopCheck1"),
      name("reviewPopCheck2"),
      name("reviewPopCheck3"),
      name("reviewPopCheck4"),
      name("reviewPopCheck5"),
      name("reviewPopCheck6"),
      name("reviewPopCheck7"),
      name("reviewPopCheck8"),
      name("reviewPopCheck9"),
      Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
      Hex("0D 0D 0D 0D 0D 0D 0D 0D 0D 0D 01 01 01 01 01 01 01 01 01 01 01"),
      Hex("02000000"),
      Hex("00 40 4E A6 D6 C7 D8 48"),
      now,
      now,
      now,
      now,
      now,
      now,
      now,
      Hex("80 58 6C 09 0D BE B5 08"),
      Hex("80 00 3B 6D 30 8F D7 88"),
      Hex("01 00 00 00 00 00 00 00 00 00 01"),
      Hex("0B"),
  });
  EXPECT_EQ(ReadBytes(PathOf("/kxm_tdata.bin")), expected);
}

// Uses values that a coarser format would spoil: fractions below a millisecond, the largest date,
// and a stamp with both kind bits set.
TEST_F(SaveLoadDataTest, TimeFileRoundTripsEveryStampToTheTickAndKind) {
  TimeRecord saved = SampleTimeRecord();
  saved.stoneAdsTime = saved.stoneAdsTime.AddTicks(1234567).AddHours(9);
  saved.hurryPackTime = kx::DateTime::MaxValue();
  saved.needPackTime = *kx::DateTime::FromBinaryRaw(0xC8D87E05A6205C00);  // ambiguous local hour
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(saved));
  const auto loaded = SaveLoadData::LoadTimeRecord();
  ASSERT_EQ(loaded.status, ESaveLoadStatus::Loaded);
  const TimeRecord& t = *loaded.record;
  EXPECT_TRUE(t.questSync);
  EXPECT_FALSE(t.tokenSync);
  EXPECT_TRUE(t.reviewPopCheck9);
  EXPECT_FALSE(t.reviewPopCheck1);
  // Pointers to members let one loop compare all ten stamps.
  const kx::DateTime TimeRecord::*stamps[] = {
      &TimeRecord::canUtcTime,    &TimeRecord::tokenUtcTime, &TimeRecord::attendanceTime,
      &TimeRecord::stoneAdsTime,  &TimeRecord::canAdsTime,   &TimeRecord::needPackTime,
      &TimeRecord::hurryPackTime, &TimeRecord::warhornTime,  &TimeRecord::dayQuestTime,
      &TimeRecord::weekQuestTime};
  // Compares the raw 64 bits, so a changed kind fails even when the ticks agree.
  for (auto stamp : stamps) EXPECT_EQ((t.*stamp).ToBinaryRaw(), (saved.*stamp).ToBinaryRaw());
}

// Members are matched by name and not by position. Missing ones keep their defaults and an odd
// flag byte is read as true, so such a file still loads.
TEST_F(SaveLoadDataTest, TimeFileOfAnotherWriterIsReadByMemberName) {
  // Another writer's file: one stamp and one flag left out, the last flag's byte 2.
  TimeRecord sample = SampleTimeRecord();
  // Saved as false, so that a true after loading can come only from the byte patched below.
  sample.reviewPopCheck9 = false;
  auto record = *kx::NrbfReader::ReadClassRecord(SaveLoadData::EncodeTimeRecord(sample));
  // Removes two of the 21 members; the writer then produces a valid record with 19.
  std::erase_if(record.members, [](const kx::NrbfMember& m) {
    return m.name == "canUtcTime" || m.name == "tokenSync";
  });
  Bytes bytes = *kx::NrbfWriter::WriteClassRecord(record);
  bytes[bytes.size() - 2] = 0x02;  // reviewPopCheck9's value, just before MessageEnd
  WriteBytes(PathOf(SaveLoadData::timeFile), bytes);

  kx::Debug::ClearRecent();
  const auto loaded = SaveLoadData::LoadTimeRecord();
  ASSERT_EQ(loaded.status, ESaveLoadStatus::Loaded);
  TimeRecord expected = SampleTimeRecord();  // every other stamp and flag kept
  // The default is the pinned time, not the 2021 date of the sample, which shows that the value
  // was not taken from a neighbouring member.
  expected.canUtcTime = TimeRecord().canUtcTime;
  expected.tokenSync = false;
  EXPECT_EQ(*loaded.record, expected);
  EXPECT_TRUE(loaded.record->reviewPopCheck9);
  EXPECT_TRUE(kx::Debug::HasLine(
      "SaveLoadData: time file member canUtcTime is missing; it keeps its default"));
  EXPECT_TRUE(
      kx::Debug::HasLine("SaveLoadData: time file flag reviewPopCheck9 holds 2; read as true"));
  EXPECT_TRUE(std::filesystem::exists(PathOf(SaveLoadData::timeFile)));  // not moved aside
}

// The stamps are fixed when the file is created. Three days later the second load still returns
// the first time, so it came from the file and not from the clock.
TEST_F(SaveLoadDataTest, MissingTimeFileGivesStampsAtTheDeviceUtcTime) {
  const auto result = SaveLoadData::LoadTimeRecord();
  ASSERT_EQ(result.status, ESaveLoadStatus::Created);
  EXPECT_EQ(result.record->warhornTime.ToBinaryRaw(), kNow.ToBinaryRaw());
  EXPECT_FALSE(result.record->questSync);
  kx::Clock::Advance(kx::TimeSpan::FromDays(3));
  const auto again = SaveLoadData::LoadTimeRecord();
  ASSERT_EQ(again.status, ESaveLoadStatus::Loaded);
  EXPECT_EQ(again.record->canUtcTime.ToBinaryRaw(), kNow.ToBinaryRaw());
}

// Whatever the damage, a load reports it, returns no record and moves the file aside with its
// bytes unchanged. The path is then free, so the following load starts with defaults.
TEST_F(SaveLoadDataTest, DamagedFilesAreReportedMovedAsideAndReplacedByDefaultsNextTime) {
  ASSERT_TRUE(SaveLoadData::SaveUserData(FilledUser()));
  const Bytes good = ReadBytes(PathOf(SaveLoadData::dataFile));
  const std::string key = kTestKey, iv = kTestIV;
  // Encrypts and wraps the text correctly, so a case built with it can fail only at the JSON step.
  auto sealed = [&](std::string_view text) {
    return kx::NrbfWriter::WriteByteArray(
        *RoomRapping::EncryptStringToBytes(text, Span(key), Span(iv)));
  };
  struct Case {
    const char* what;
    Bytes data;
  };
  // The cases fail at different stages. Sixty bytes end inside the cipher, since 27 come before
  // it; without its last byte the stream lacks its end mark; 33 bytes are no whole number of
  // 16-byte blocks; the sealed texts decrypt but are no JSON object; the last is a valid stream of
  // the wrong shape.
  const Case playerCases[] = {
      {"empty file", {}},
      {"truncated", Bytes(good.begin(), good.begin() + 60)},
      {"last byte gone", Bytes(good.begin(), good.end() - 1)},
      {"not a stream", Ascii("{\"level\":3}")},
      {"broken cipher", kx::NrbfWriter::WriteByteArray(Bytes(33, 7))},
      {"not JSON", sealed("not json")},
      {"JSON but not an object", sealed("[1,2,3]")},
      {"time-file shape", SaveLoadData::EncodeTimeRecord(TimeRecord())},
  };
  for (const Case& c : playerCases) {
    SCOPED_TRACE(c.what);
    // Removes the files set aside by earlier cases, so that the count of one below belongs to this
    // case.
    for (const auto& f : FilesStartingWith("kxm_udata.bin.damaged"))
      std::filesystem::remove(folder_ / f);
    WriteBytes(PathOf(SaveLoadData::dataFile), c.data);
    const auto result = SaveLoadData::LoadUserData();
    EXPECT_EQ(result.status, ESaveLoadStatus::Damaged);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(FilesStartingWith("kxm_udata.bin.damaged").size(), 1u);
    EXPECT_EQ(ReadBytes(result.movedTo), c.data);
    // Also writes a new default file, which the next case overwrites.
    const auto next = SaveLoadData::LoadUserData();
    EXPECT_EQ(next.status, ESaveLoadStatus::Created);
  }

  const Bytes goodTime = SaveLoadData::EncodeTimeRecord(SampleTimeRecord());
  // A well-formed class record with foreign names, so only the check of the class can reject it.
  kx::NrbfClassRecord other;
  other.libraryName = "Other";
  other.className = "OptionData";
  other.members = {{"bgmOn", kx::NrbfPrimitiveType::Boolean, 1}};
  Bytes pastLastDate = goodTime;
  // The first stamp's value starts 21 + 10 + 11 bytes after the last member name.
  const std::size_t firstValue = goodTime.size() - 1 - 11 - 80;
  // Sets all 62 tick bits, about 4.6e18, while the last moment of the year 9999 is about 3.16e18.
  for (int i = 0; i < 8; ++i) pastLastDate[firstValue + i] = 0xFF;
  const Case timeCases[] = {
      {"truncated", Bytes(goodTime.begin(), goodTime.begin() + 100)},
      {"another class", *kx::NrbfWriter::WriteClassRecord(other)},
      {"byte-array shape", good},
      {"stamp past the last date", pastLastDate},
  };
  // The files set aside are kept between these cases, because the check after the loop needs all
  // four.
  for (const Case& c : timeCases) {
    SCOPED_TRACE(c.what);
    WriteBytes(PathOf(SaveLoadData::timeFile), c.data);
    const auto result = SaveLoadData::LoadTimeRecord();
    EXPECT_EQ(result.status, ESaveLoadStatus::Damaged);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(std::filesystem::exists(PathOf(SaveLoadData::timeFile)));
  }
  // Four damaged time files at the same pinned second: none overwritten.
  EXPECT_EQ(
      FilesStartingWith("kxm_tdata.bin.damaged"),
      (std::vector<std::string>{
          "kxm_tdata.bin.damaged-20240115T120000Z", "kxm_tdata.bin.damaged-20240115T120000Z-2",
          "kxm_tdata.bin.damaged-20240115T120000Z-3", "kxm_tdata.bin.damaged-20240115T120000Z-4"}));
}

// A save must replace the old file completely or not at all. Each of the three files is saved
// once, then saved again with other content while the write is made to fail.
TEST_F(SaveLoadDataTest, InterruptedSaveLeavesTheOldFileIntact) {
  UserData first = FilledUser();
  ASSERT_TRUE(SaveLoadData::SaveUserData(first));
  ASSERT_TRUE(SaveLoadData::SaveOptionData(OptionData()));
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(SampleTimeRecord()));
  const Bytes user = ReadBytes(PathOf(SaveLoadData::dataFile));
  const Bytes option = ReadBytes(PathOf(SaveLoadData::optionFile));
  const Bytes time = ReadBytes(PathOf(SaveLoadData::timeFile));

  UserData second = first;
  second.gold = 1;
  // Applies to the next write only, so it is armed again before each save. Forty bytes are fewer
  // than each file holds, so the write stops midway.
  kx::FailNextAtomicWriteAfter(40);
  EXPECT_FALSE(SaveLoadData::SaveUserData(second));
  OptionData quiet;
  quiet.SetBgm(false);
  kx::FailNextAtomicWriteAfter(40);
  EXPECT_FALSE(SaveLoadData::SaveOptionData(quiet));
  kx::FailNextAtomicWriteAfter(40);
  EXPECT_FALSE(SaveLoadData::SaveTimeRecord(TimeRecord()));

  EXPECT_EQ(ReadBytes(PathOf(SaveLoadData::dataFile)), user);
  EXPECT_EQ(ReadBytes(PathOf(SaveLoadData::optionFile)), option);
  EXPECT_EQ(ReadBytes(PathOf(SaveLoadData::timeFile)), time);
  // The bytes are equal already; this shows in addition that the old file still loads after the
  // failure.
  EXPECT_EQ(*SaveLoadData::LoadUserData().record, first);
  // No temporary files are left behind.
  EXPECT_TRUE(FilesStartingWith(".").empty());
}

// A value from a setter wins over the environment, and the environment over the default. Runs
// without the fixture, so it clears setters and variables itself, at the start and again at the
// end, to keep them from later tests.
TEST(SaveConfig, SettersEnvironmentAndDefaults) {
  SaveConfig::Reset();
  ::unsetenv(SaveConfig::KeyVariable);
  ::unsetenv(SaveConfig::IVVariable);
  EXPECT_EQ(SaveConfig::KeyText(), SaveConfig::DefaultKeyText);
  EXPECT_EQ(SaveConfig::IVText(), SaveConfig::DefaultIVText);

  ::setenv(SaveConfig::KeyVariable, "EnvKey-0123456789abcdefg", 1);
  ::setenv(SaveConfig::IVVariable, "too short", 1);
  kx::Debug::ClearRecent();
  // The variable was set after the first reading and is seen without a Reset, so the environment
  // is not remembered from that reading.
  EXPECT_EQ(SaveConfig::KeyText(), "EnvKey-0123456789abcdefg");
  // Nine bytes where 16 are needed: the value is skipped with a log line and the default is used.
  EXPECT_EQ(SaveConfig::IVText(), SaveConfig::DefaultIVText);
  EXPECT_TRUE(kx::Debug::HasLine("KXM_SAVE_IV ignored: it must be 16 bytes"));

  // A refused value leaves the setting alone; the accepted one has 24 bytes.
  EXPECT_FALSE(SaveConfig::SetKeyText("short"));
  EXPECT_TRUE(SaveConfig::SetKeyText("SetKey-0123456789abcdefg"));
  EXPECT_EQ(SaveConfig::KeyText(), "SetKey-0123456789abcdefg");
  // Reset drops only what the setters stored. The variable is still set, so its value shows again.
  SaveConfig::Reset();
  EXPECT_EQ(SaveConfig::KeyText(), "EnvKey-0123456789abcdefg");
  ::unsetenv(SaveConfig::KeyVariable);
  ::unsetenv(SaveConfig::IVVariable);
}

}  // namespace
