// The start-up load: a new player, a returning one, damaged and unfinished player files, the
// one-time repairs and the structure of the server-mode load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/io/app_paths.h"
#include "engine/io/atomic_file.h"
#include "foundation/core.h"
#include "foundation/game_engine.h"
#include "state/player_file_backup.h"
#include "tests/state/state_test_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// Keeps the order of the list, so the ElementsAre checks on the result test both which items the
// player has and the order they were added in.
std::vector<std::string> Codes(const std::vector<InvenItem>& list) {
  std::vector<std::string> codes;
  for (const InvenItem& item : list) codes.push_back(item.itemcode);
  return codes;
}

// Looks at names directly in the data folder, not in subfolders, and matches the prefix at
// position 0 only. So "kxm_udata.bin.damaged-" does not count a "kxm_udata.bin.bak.damaged-" file,
// and the two kinds of set-aside file can be counted apart. The result is sorted because a
// directory iterator gives no fixed order.
std::vector<std::string> FilesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kx::AppPaths::DataFolder())) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Truncates before writing, so nothing of the old content is left to be read; a missing file is
// created.
void Corrupt(const fs::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "not a save file";
}

using StartupLoadTest = StateTest;

// Runs in local-save mode, the mode of the holder SetUp makes. The folder is fresh, so
// isFirstRun() holds before the load, and the kit, the worn machine, the currencies, the quests
// and the file are then checked against each other.
TEST_F(StartupLoadTest, FirstLocalStartGivesTheStarterKitAndWritesItBeforeTheTouchPad) {
  std::vector<std::string> screen;
  state->SetLoadScreen(std::make_unique<RecordingScreen>(&screen));
  ASSERT_TRUE(SaveLoadData::isFirstRun());
  ASSERT_TRUE(RunStartUpLoad());
  // The whole list is compared: local mode turns the gauge off, reports no percentages and opens
  // the touch pad last.
  EXPECT_THAT(screen, ElementsAre("gage off", "touch"));
  const UserData& u = state->user;

  EXPECT_TRUE(state->newDataReady);
  EXPECT_TRUE(u.fillData);
  EXPECT_EQ(state->loadNotice, EPlayerLoadNotice::None);
  EXPECT_THAT(Codes(u.invenWeaponItems), ElementsAre("WP_KMD_001"));
  EXPECT_THAT(Codes(u.invenBodyItems), ElementsAre("BD_KMD_02_001"));
  EXPECT_THAT(Codes(u.invenWheelItems), ElementsAre("WH_KMD_001"));
  EXPECT_THAT(Codes(u.invenToolItems), ElementsAre("TO_WP_019", "TO_WP_039"));
  EXPECT_THAT(Codes(u.invenGeneralItems),
              ElementsAre("Stella", "Mark", "Megi", "Redeemer", "Amber", "Duke", "Nino"));
  // Stella is the one general that starts complete; Mark stands for the others, which start with
  // one part and still have to be collected.
  EXPECT_TRUE(u.invenGeneralItems[0].isCompleteItem);
  EXPECT_EQ(u.invenGeneralItems[1].parts, 1);
  EXPECT_FALSE(u.invenGeneralItems[1].isCompleteItem);
  const ResourceManager& rss = ShippedTables();
  EXPECT_TRUE(u.invenWeaponItems[0].isCompleteItem);
  EXPECT_EQ(u.invenWeaponItems[0].level, rss.GetStartLevel("WP_KMD_001"));
  EXPECT_TRUE(u.invenBodyItems[0].isCompleteItem);
  EXPECT_EQ(u.invenBodyItems[0].level, rss.GetStartLevel("BD_KMD_02_001"));
  EXPECT_EQ(u.invenWheelItems[0].level, rss.GetStartLevel("WH_KMD_001"));

  // Every item has its own id; the machine wears the kit.
  std::vector<std::int64_t> ids;
  // The ids of all five lists go into one vector, because an id has to be unique across the
  // inventory and not just within its own list. After the sort equal ids would be neighbours, so
  // adjacent_find returning the end means there is no duplicate.
  for (const auto* list : {&u.invenWeaponItems, &u.invenBodyItems, &u.invenWheelItems,
                           &u.invenToolItems, &u.invenGeneralItems})
    for (const InvenItem& item : *list) ids.push_back(item.id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  const MechaData& a = u.assembleData;
  // Worn parts are copies that point back to the inventory by id, so id, key and level must agree
  // with the item they were taken from.
  EXPECT_EQ(a.bodyData.id, u.invenBodyItems[0].id);
  EXPECT_EQ(a.bodyData.key, "BD_KMD_02_001");
  EXPECT_EQ(a.bodyData.level, u.invenBodyItems[0].level);
  EXPECT_EQ(a.wheelData.id, u.invenWheelItems[0].id);
  ASSERT_EQ(a.weaponKeyList.size(), 1u);
  EXPECT_EQ(a.weaponKeyList[0].slotKey, "C");
  EXPECT_EQ(a.weaponKeyList[0].weaponData.id, u.invenWeaponItems[0].id);
  EXPECT_EQ(a.generalDataL.key, "Stella");
  EXPECT_EQ(a.generalDataL.id, u.invenGeneralItems[0].id);
  // The right-hand general slot stays at its default value: a new player has one general placed,
  // on the left.
  EXPECT_EQ(a.generalDataR, EquipData());

  EXPECT_EQ(u.brandValue_KMD, 20);
  EXPECT_EQ(u.gold + u.cash + u.mileage + u.brandValue_IMT + u.brandValue_288 + u.brandValue_SVH,
            0);
  EXPECT_EQ(u.can, 10);
  EXPECT_EQ(u.maxCan, 10);
  EXPECT_TRUE(u.canFull);
  EXPECT_EQ(u.challengerToken, 3);
  EXPECT_EQ(u.maxChallengerToken, 3);
  EXPECT_EQ(u.purchaseTokenCount, 3);
  EXPECT_EQ(u.level, 1);
  ASSERT_EQ(u.chapterNormalQuests.size(), 50u);
  ASSERT_EQ(u.chapterHardQuests.size(), 50u);
  ASSERT_EQ(u.stageQuests.size(), 15u);
  // The indexes pin down how the lists are laid out: ten entries come before Chapter_2_1 and five
  // before Stage_2_1, and the last of the 50 hard entries is Chapter_10_10.
  EXPECT_EQ(u.chapterNormalQuests[10].key, "Chapter_2_1");
  EXPECT_EQ(u.chapterHardQuests[49].key, "Chapter_10_10");
  EXPECT_EQ(u.stageQuests[5].key, "Stage_2_1");
  EXPECT_EQ(u.stageQuests[5].eStageQuestTypes, rss.GetStageSelectData("Stage_2_1").eStageQuestType);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(u.mainQuest.dailyQuest[i].key, rss.questInfo.dailyQuestData[i].key);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(u.mainQuest.weeklyQuest[i].key, rss.questInfo.weeklyQuestData[i].key);
  EXPECT_FALSE(u.mainQuest.weaponUpQuest.empty());
  EXPECT_FALSE(u.mainQuest.mapClearQuest.empty());

  // The file on disk is the kit (written before fillData was set).
  const auto stored = SaveLoadData::LoadUserData();
  ASSERT_EQ(stored.status, ESaveLoadStatus::Loaded);
  // Apart from fillData the whole record is compared, so a change made to the player in memory
  // after the write, and not saved, would show up here.
  UserData expected = u;
  expected.fillData = false;
  EXPECT_EQ(*stored.record, expected);
  // Local-save mode is never a first login: the quest stamps lie 1 and 6 days back (+9 hours),
  // the token stamp 1 day back.
  const kx::DateTime now = kx::Clock::UtcNow();
  // Exact equality works because the clock is pinned to 2024-01-15 12:00 UTC. Nine hours on is
  // 21:00, so the day stamp is 2024-01-14 21:00 and the week stamp 2024-01-09 21:00.
  EXPECT_EQ(state->timeRecord.dayQuestTime, now.AddHours(9).AddDays(-1));
  EXPECT_EQ(state->timeRecord.weekQuestTime, now.AddHours(9).AddDays(-6));
  EXPECT_EQ(state->timeRecord.tokenUtcTime, now.AddHours(9).AddDays(-1));
}

// Changes many parts of the record in one session (currency, items, stage records, quest counts,
// equipment, times), so a field that is lost in saving or loading breaks the comparison after the
// restart.
TEST_F(StartupLoadTest, LocalSessionComesBackIdenticalAfterARestart) {
  ASSERT_TRUE(RunStartUpLoad());
  state->AddNut(12345);
  state->SpendStar(3);
  state->AddBodyItem("BD_IMT_01_001", state->NewItemId(), 2);
  const std::int64_t weapon = state->AddWeaponItem("WP_IMT_001", state->NewItemId());
  state->RemoveToolItem(state->user.invenToolItems[0].id);
  state->AddItem("IT_GeneralGacha_003", state->NewItemId(), 1);
  state->AddStageData("Chapter_1_1", EStageDataType::Zone, 1, "");
  state->AddStageData("Prolog", EStageDataType::Dialogue, 0, "P1");
  state->user.mainQuest.dailyCount[0] = 1;
  state->AddEnemyKillCount(40);
  // Just the id of the worn weapon is changed by hand. The key was WP_KMD_001 until now, and the
  // last check of the test expects WP_IMT_001, so it has to be derived from the new id.
  state->user.assembleData.weaponKeyList[0].weaponData.id = weapon;
  state->UpdateUserWeaponEquipData();
  state->SetTimeRecordCan(state->GetGameTime());
  ASSERT_TRUE(state->SaveUserData());
  // Taken as copies, since Restart destroys the holder that owns the originals.
  const UserData saved = state->user;
  const TimeRecord savedTime = state->timeRecord;

  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->user, saved);
  // The first start already moved the quest and token stamps; equality here also shows that the
  // second start did not move them again.
  EXPECT_EQ(state->timeRecord, savedTime);
  EXPECT_EQ(state->loadNotice, EPlayerLoadNotice::None);
  EXPECT_EQ(state->user.assembleData.weaponKeyList[0].weaponData.key, "WP_IMT_001");
}

// Searches the recent lines as plain text. Callers run ClearRecent first, otherwise a line from an
// earlier start could satisfy the check.
bool LogHas(const std::string& part) {
  for (const std::string& line : kx::Debug::RecentLines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// One way to lose the player file. `damage` runs after a good save and before the next start, and
// `notice` is what that start has to report.
struct DamageCase {
  const char* name;
  std::function<void()> damage;
  EPlayerLoadNotice notice;
};

// Each case goes through the same steps: new player, save, damage, restart, then one more restart
// to show that the recovery itself was written to disk.
TEST_F(StartupLoadTest, UnreadablePlayerFileIsKeptAsideAndNeverSilentlyAnEmptyAccount) {
  const fs::path file = SaveLoadData::PathOf(SaveLoadData::dataFile);
  const std::vector<DamageCase> cases = {
      {"garbage, good backup", [&] { Corrupt(file); }, EPlayerLoadNotice::RestoredFromBackup},
      {"truncated, good backup", [&] { fs::resize_file(file, fs::file_size(file) / 2); },
       EPlayerLoadNotice::RestoredFromBackup},
      {"garbage, no backup",
       [&] {
         // With the backup gone as well there is nothing to restore from, which is what separates
         // this case from the first one.
         Corrupt(file);
         fs::remove(PlayerFileBackup::Path());
       },
       EPlayerLoadNotice::StartedNew},
      {"another key: file and backup unreadable",
       [] { ASSERT_TRUE(SaveConfig::SetKeyText("AnotherKey-0123456789abc")); },
       EPlayerLoadNotice::StartedNew},
  };
  // Announced before the loop, because the starts on damaged files log these errors on purpose.
  harness().ExpectError("SaveLoadData: cannot load ");
  harness().ExpectError("StateManager: player file damaged");
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the folder so that files set aside by an earlier case do not add to the counts of 1
    // below. The key is set again for the same reason: no case may depend on what another did to
    // it.
    for (const auto& e : fs::directory_iterator(kx::AppPaths::DataFolder())) fs::remove(e.path());
    ASSERT_TRUE(SaveConfig::SetKeyText("TestKey-0123456789abcdef"));
    Restart();
    ASSERT_TRUE(RunStartUpLoad());
    // These 100 nuts are saved and the 5000 added later are not, so a restored record has to equal
    // `saved`, neither an empty account nor the state in memory at the end.
    state->AddNut(100);
    ASSERT_TRUE(state->SaveUserData());
    const UserData saved = state->user;
    state->AddNut(5000);  // never saved

    c.damage();
    // Cleared between the damage and the restart, so the line looked for below must come from the
    // start under test.
    kx::Debug::ClearRecent();
    Restart();
    ASSERT_TRUE(RunStartUpLoad());
    EXPECT_EQ(state->loadNotice, c.notice);
    EXPECT_FALSE(state->loadNoticeText.empty());
    EXPECT_TRUE(LogHas("StateManager: player file damaged"));
    EXPECT_EQ(FilesStartingWith("kxm_udata.bin.damaged-").size(), 1u);
    if (c.notice == EPlayerLoadNotice::RestoredFromBackup) {
      EXPECT_EQ(state->user, saved);
    } else {
      // A playable new player, never an empty record; an unreadable backup is kept aside too.
      EXPECT_EQ(state->user.gold, 0);
      EXPECT_EQ(state->user.invenBodyItems.size(), 1u);
      EXPECT_EQ(state->user.assembleData.bodyData.id, state->user.invenBodyItems[0].id);
      // The case is picked by its text: "another key" is the one name that contains "key". A new
      // name for it must keep that word, and other cases must avoid it, or the backup check runs
      // for the wrong cases.
      if (std::string(c.name).find("key") != std::string::npos) {
        EXPECT_EQ(FilesStartingWith("kxm_udata.bin.bak.damaged-").size(), 1u);
      }
    }
    // The player file is whole again: the next start reads it without a notice.
    const UserData now = state->user;
    Restart();
    ASSERT_TRUE(RunStartUpLoad());
    EXPECT_EQ(state->loadNotice, EPlayerLoadNotice::None);
    EXPECT_EQ(state->user, now);
  }
}

// Returns an empty vector when the file cannot be opened, so a caller that compares two files has
// to check first that one of them is not empty.
std::vector<char> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing player file with a backup beside it is not a first start. The test takes both ways
// out: a good backup is restored, and an unreadable one leads to a new player.
TEST_F(StartupLoadTest, MissingPlayerFileIsRestoredFromItsBackupWhichANewPlayerNeverReplaces) {
  const fs::path file = SaveLoadData::PathOf(SaveLoadData::dataFile);
  const fs::path backup = PlayerFileBackup::Path();
  ASSERT_TRUE(RunStartUpLoad());
  state->AddNut(100);
  ASSERT_TRUE(state->SaveUserData());
  const UserData saved = state->user;
  // The backup is written from the bytes just saved: the same bytes as the player file.
  const std::vector<char> backupBytes = FileBytes(backup);
  // Without this check two missing files would compare as equal.
  ASSERT_FALSE(backupBytes.empty());
  EXPECT_EQ(FileBytes(file), backupBytes);

  // The backup is left in place, so the next start must notice it and not hand out a starter kit.
  fs::remove(file);
  kx::Debug::ClearRecent();
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->loadNotice, EPlayerLoadNotice::RestoredFromBackup);
  // From the localisation table, in the language in force (Korean), never a code constant.
  EXPECT_EQ(state->loadNoticeText,
            "저장 파일을 읽을 수 없어\n마지막으로 저장된 상태로 복구했습니다.");
  EXPECT_TRUE(LogHas("StateManager: player file damaged (the file is missing); restored"));
  EXPECT_EQ(state->user, saved);
  // The restore puts the backup's bytes back unchanged, and the backup is still there afterwards
  // for the next damage.
  EXPECT_EQ(FileBytes(file), backupBytes);
  EXPECT_EQ(FileBytes(backup), backupBytes);

  // The file gone and its backup unreadable: a new player, whose record never becomes the
  // backup; the unreadable one is kept aside.
  fs::remove(file);
  Corrupt(backup);
  Restart();
  harness().ExpectError("and no usable backup");
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->loadNotice, EPlayerLoadNotice::StartedNew);
  EXPECT_EQ(state->user.invenBodyItems.size(), 1u);
  // The unreadable backup has left its old place and no new one has been written there, so the
  // fresh player's record has not become something to restore from.
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_EQ(FilesStartingWith("kxm_udata.bin.bak.damaged-").size(), 1u);
  // The new player's own file is enough for a start without a notice, even though no backup
  // exists.
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->loadNotice, EPlayerLoadNotice::None);
}

TEST_F(StartupLoadTest, NewPlayerSetupCutShortLeavesNoBrokenPlayerFile) {
  // The process dies while the new player is being written: no player file remains.
  harness().ExpectError("write failed: ");
  harness().ExpectError("StateManager: cannot write the player file");
  // Affects the next atomic write alone, so the setup after the restart can write normally.
  kx::FailNextAtomicWriteAfter(16);
  // The load still runs to its end when the player file cannot be written. Because isFirstRun()
  // stays true, the next start does the whole setup again and does not meet half a file.
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_TRUE(SaveLoadData::isFirstRun());
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->user.invenGeneralItems.size(), 7u);
  EXPECT_FALSE(SaveLoadData::isFirstRun());

  // A file that holds only a blank record (never a real player's) is set up as a new player.
  ASSERT_TRUE(SaveLoadData::SaveUserData(UserData()));
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->user.invenGeneralItems.size(), 7u);
  EXPECT_EQ(state->user.brandValue_KMD, 20);
  // Reads the file again, to show that the kit replaced the blank record on disk and not just in
  // memory.
  const auto stored = SaveLoadData::LoadUserData();
  ASSERT_EQ(stored.status, ESaveLoadStatus::Loaded);
  EXPECT_EQ(stored.record->invenGeneralItems.size(), 7u);
}

// A new holder begins with an empty record. The save is refused until a load has filled it, and
// the load that follows proves that the player's file was left as it was.
TEST_F(StartupLoadTest, SaveBeforeTheLoadNeverReplacesThePlayersFile) {
  ASSERT_TRUE(RunStartUpLoad());
  const UserData player = state->user;
  Restart();
  EXPECT_FALSE(state->SaveUserData());  // the record is still the empty one
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->user, player);
}

// Builds three tools that are marked as linked, of which two really are, and then stores an old
// time record so that the repairs run on the next start.
TEST_F(StartupLoadTest, OneTimeRepairsRunOncePerTimeFile) {
  ASSERT_TRUE(RunStartUpLoad());
  // A tool marked linked that no part lists, one on a body's third slot, one on a weapon.
  UserData& u = state->user;
  const std::int64_t loose = u.invenToolItems[0].id;
  const std::int64_t onBody = u.invenToolItems[1].id;
  u.invenToolItems[0].isLinkTool = true;
  u.invenToolItems[0].linkTools[0] = 99;
  u.invenToolItems[1].isLinkTool = true;
  // Index 2 is used so that the repair has to look through the later slots of a part as well; a
  // search of the first slot alone would wrongly free this tool.
  u.invenBodyItems[0].linkTools[2] = onBody;
  InvenItem third;
  third.id = 777;
  third.itemcode = "TO_WH_001";
  third.isLinkTool = true;
  state->AddToolItem(third);
  // The third tool is held by a weapon, so the search must cover more than one kind of part.
  u.invenWeaponItems[0].linkTools[0] = 777;
  ASSERT_TRUE(state->SaveUserData());

  TimeRecord old;
  const kx::DateTime stamp(2023, 6, 1, 3, 0, 0, 0, kx::DateTimeKind::Utc);
  old.dayQuestTime = stamp;
  old.weekQuestTime = stamp;
  // Replaces the time record of the first start, which already had the repairs marked as done.
  // `old` sets just the two quest stamps and leaves its other fields at their defaults.
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(old));

  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  // Traced from 2023-06-01 03:00: nine hours on is 12:00, so the day stamp becomes 2023-05-31
  // 12:00 and the week stamp 2023-05-26 12:00. The token stamp is reckoned from the current time
  // instead.
  EXPECT_EQ(state->timeRecord.dayQuestTime, stamp.AddHours(9).AddDays(-1));
  EXPECT_EQ(state->timeRecord.weekQuestTime, stamp.AddHours(9).AddDays(-6));
  EXPECT_EQ(state->timeRecord.tokenUtcTime, kx::Clock::UtcNow().AddHours(9).AddDays(-1));
  // These two flags are stored with the stamps and keep later starts from moving them again.
  EXPECT_TRUE(state->timeRecord.questSync);
  EXPECT_TRUE(state->timeRecord.tokenSync);
  const auto& tools = state->user.invenToolItems;
  EXPECT_EQ(tools[0].id, loose);
  // No part lists the first tool, so its mark and its leftover link 99 are cleared; the other two
  // keep their marks because a body and a weapon hold them.
  EXPECT_FALSE(tools[0].isLinkTool);
  EXPECT_EQ(tools[0].linkTools[0], 0);
  EXPECT_TRUE(tools[1].isLinkTool);
  EXPECT_TRUE(tools[2].isLinkTool);
  const TimeRecord repaired = state->timeRecord;

  // A second start leaves the stamps alone.
  kx::Clock::Advance(kx::TimeSpan::FromHours(30));
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->timeRecord, repaired);

  // On an account's first login the quest stamps only move 9 hours.
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(old));
  Restart();
  // Set after Restart because the flag belongs to the holder, and before the load because the load
  // reads it. With it 2023-06-01 03:00 becomes 12:00 of the same day, with no days taken off.
  state->isFirstLogin = true;
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_EQ(state->timeRecord.dayQuestTime, stamp.AddHours(9));
  EXPECT_EQ(state->timeRecord.weekQuestTime, stamp.AddHours(9));
  EXPECT_EQ(state->timeRecord.tokenUtcTime, kx::Clock::UtcNow().AddHours(9));
}

// Picks out the gauge steps and cuts the eight characters of "percent ", so "percent 10" gives
// "10"; the order of the calls is kept.
std::vector<std::string> Percents(const std::vector<std::string>& screen) {
  std::vector<std::string> out;
  for (const std::string& line : screen)
    if (line.rfind("percent ", 0) == 0) out.push_back(line.substr(8));
  return out;
}

// The screen and the server are installed after Restart, since both belong to the new holder. The
// recorder answers no load with data, so the inventory stays as the test builds it.
TEST_F(StartupLoadTest, ServerModeReturningPlayerLoadsTablesInOrderWithTheGauge) {
  Restart(/*linkDataBase=*/true);
  std::vector<std::string> screen;
  state->SetLoadScreen(std::make_unique<RecordingScreen>(&screen));
  LogIn();
  InvenItem tool;
  tool.id = 5;
  tool.itemcode = "TO_WP_019";
  tool.isLinkTool = true;  // linked to nothing: repaired and sent
  state->AddToolItem(tool);

  // Counting frames shows that the load gives control back between its groups of calls, which lets
  // the gauge move while it works.
  const std::int64_t start = harness().frames();
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_GE(harness().frames() - start, 10);  // a frame between the groups of calls
  EXPECT_THAT(Percents(screen), ElementsAre("10", "20", "30", "40", "50", "60", "70", "80", "100"));
  EXPECT_EQ(screen[0], "gage on");
  EXPECT_EQ(screen[1], "sync update");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), "touch"), 0);  // the title does that

  // The list is compared whole, from the first call on, so an extra, missing or swapped call fails
  // the test. That also means adding the tool above must not send anything.
  std::vector<std::string> expected = {"GetGachaTableList", "LoadUserState"};
  for (const char* t :
       {"WeaponItem_table 0", "BodyItem_table 1", "WheelItem_table 2", "WeaponPartItem_table 3",
        "ToolItem_table 4", "Item_table 5", "GeneralItem_table 6"})
    expected.push_back(std::string("LoadItem ") + t);
  for (const char* s :
       {"LoadUserAsset", "LoadAssembleData", "LoadStageDataInfo", "LoadChapterNormalInfo",
        "LoadChapterHardInfo", "LoadStageInfo", "LoadDailyQuestInfo", "LoadWeeklyQuestInfo"})
    expected.push_back(s);
  // Quest types are recorded as numbers, and 0 to 19 inclusive makes twenty calls.
  for (int type = 0; type <= 19; ++type)
    expected.push_back("LoadMainQuestInfo " + std::to_string(type));
  expected.push_back("LoadQuestCount");
  expected.push_back("LoadCollections");
  // The link repair comes after the loads, because it has to see the full inventory. It sends the
  // one tool it changed; parts and value are 0 as the test never set them.
  expected.push_back("UpdateItem ToolItem_table TO_WP_019 parts=0 value=0");
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(state->dicQuestTypeCount.at("Daily"), 6);
  EXPECT_TRUE(state->user.fillData);
  EXPECT_FALSE(state->user.invenToolItems[0].isLinkTool);
  EXPECT_TRUE(SaveLoadData::isFirstRun());  // server mode does not read or set up the file
}

TEST_F(StartupLoadTest, ServerModeFirstLoginWipesSeedsAndFinishes) {
  Restart(/*linkDataBase=*/true);
  std::vector<std::string> screen;
  state->SetLoadScreen(std::make_unique<RecordingScreen>(&screen));
  // The recorder already belongs to the holder here; the returned pointer still reaches it, and
  // the flag is read when the load asks for it.
  LogIn()->firstLogin = true;
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_THAT(Percents(screen), ElementsAre("10", "20", "30", "40", "50", "60", "70", "80", "100"));

  // Skips the first call and takes the next 17, from index 1 to 17: fifteen schema tables and two
  // plain ones. Index 18, checked below, is then the first insert, so all of these wipes come
  // before new data is written.
  std::vector<std::string> wipes(calls.begin() + 1, calls.begin() + 18);
  EXPECT_THAT(
      wipes,
      ElementsAre("InitSchemaTable Item_table", "InitSchemaTable WeaponItem_table",
                  "InitSchemaTable WheelItem_table", "InitSchemaTable BodyItem_table",
                  "InitSchemaTable ToolItem_table", "InitSchemaTable GeneralItem_table",
                  "InitSchemaTable WeaponPartItem_table", "InitSchemaTable User_asset",
                  "InitSchemaTable Stage_table", "InitSchemaTable StageData_table",
                  "InitSchemaTable QuestInfo_table", "InitSchemaTable QuestData_table",
                  "InitSchemaTable QuestCountV2_table", "InitSchemaTable Chapter_Normal_table",
                  "InitSchemaTable Chapter_Hard_table", "InitTable Assemble_table",
                  "InitTable Collection_table"));
  EXPECT_EQ(calls[18], "InsertItem WeaponItem_table WP_KMD_001 parts=0 value=0");
  // The finish mark has to be the last call. Sent earlier, it would declare the account set up
  // while inserts were still to come.
  EXPECT_EQ(calls.back(), "UpdatetUserState firstSetDataFinish true");
  const auto count = [this](const std::string& prefix) {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  // The starter kit counted by item: one weapon, one body, one wheel, two tools and seven generals
  // make 12. The space at the end of a prefix fits lines that carry arguments; the two calls
  // without any are counted by their bare names.
  EXPECT_EQ(count("InsertItem "), 12);
  EXPECT_EQ(count("InsertStageInfo "), 15);
  EXPECT_EQ(count("InsertChapterNormalInfo "), 50);
  EXPECT_EQ(count("InsertChapterHardInfo "), 50);
  // Six daily and eleven weekly quests plus one line for each main quest in the shipped tables, so
  // the count follows the table when main quests are added.
  EXPECT_EQ(count("InsertQuestInfo "),
            6 + 11 + static_cast<long>(ShippedTables().questInfo.mainQuestData.size()));
  EXPECT_EQ(count("InsertQuestCount"), 1);
  EXPECT_EQ(count("InsertUserAsset"), 1);

  // The reverse of the order in local mode: Stella comes last here, which is why the complete
  // general is looked for at the back.
  EXPECT_THAT(Codes(state->user.invenGeneralItems),
              ElementsAre("Nino", "Duke", "Amber", "Redeemer", "Megi", "Mark", "Stella"));
  EXPECT_EQ(state->user.assembleData.generalDataL.key, "Stella");
  EXPECT_TRUE(state->user.invenGeneralItems.back().isCompleteItem);
  // The kit reaches the player file at the end of the setup (not read back in server mode).
  EXPECT_FALSE(SaveLoadData::isFirstRun());
}

// Server mode with a server that reports no login: no table is loaded and no percentage shown, yet
// fillData is still set, so here a set flag does not mean that there is a player with items.
TEST_F(StartupLoadTest, ServerModeWithoutLoginRunsOnlyTheTail) {
  Restart(/*linkDataBase=*/true);
  std::vector<std::string> screen;
  state->SetLoadScreen(std::make_unique<RecordingScreen>(&screen));
  LogIn()->loggedIn = false;
  ASSERT_TRUE(RunStartUpLoad());
  EXPECT_THAT(screen, ElementsAre("gage on"));
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_TRUE(state->user.fillData);
  EXPECT_TRUE(state->user.invenBodyItems.empty());
}

// Uses the real boot and not the StateTest fixture, so the holder and its tables are the ones the
// game registers. Overrides are cleared first, because they could be left from an earlier test in
// the same process.
TEST(StateService, BootRegistersTheHolderAndItsLoadReadsTheTablesService) {
  GameEngine::SetOverrides({});
  kx::test::Harness h;
  ASSERT_TRUE(h.LoadScene("Start"));
  ASSERT_TRUE(h.RunUntil([] { return kx::SceneManager::IsLoaded("Title"); }, 900));
  ASSERT_NE(Core::STATE(), nullptr);
  EXPECT_TRUE(h.HasLine("StateManager Init Complete"));
  EXPECT_TRUE(Core::STATE()->isReady);
  EXPECT_FALSE(Core::STATE()->user.fillData);  // nothing loads until the title asks

  StateManager* state = Core::STATE();
  // No UseTables call comes before this, so the seven generals and 50 chapter quests can be made
  // only if the holder finds the tables by itself.
  const kx::RoutineHandle load = state->StartRoutine(state->MakePlayerInfo());
  ASSERT_TRUE(h.RunUntil([&load] { return !load.running(); }, 60));
  EXPECT_EQ(state->user.invenGeneralItems.size(), 7u);
  EXPECT_EQ(state->user.chapterNormalQuests.size(), 50u);
  EXPECT_FALSE(state->IsServerMode());
}

}  // namespace
