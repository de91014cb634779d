// The attendance board and the options as a player goes through them, in local-save and in
// server mode: from the title into the lobby, day 1 collected by touch on the event page, then
// day by day (the shell's clock moved a day, the main page counting it, the lobby loaded again)
// to day 28, which ends the board; nothing more that day, also after a reload; the next day
// starts a new board at day 1 (in server mode also after a restart). Then the music and effect
// switches mute their mixer groups, the controller pop-up writes the option file, and the next
// launch starts muted with the switches off. The player record, the player file (at the board's
// end) and, in server mode, the user-state and asset rows match what the board shows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/io/clock.h"
#include "engine/ui/toggle.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/attendance_reward.h"
#include "lobby/lobby_ui.h"
#include "services/server_value.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

using lobby_e2e::kMonday;

const std::string kMain = "Lobby/Pages/MainLobby";
const std::string kEvent = "Lobby/Pages/EventPage";
const std::string kBoard = kEvent + "/Content/Board";
const std::string kDot = "Lobby/LeftSideBar/EventTap/Dot";
const std::string kPanel = "Lobby/Pages/OptionPage/Content/Panel";

float GroupVolume(const char* group) {
  kx::AudioMixer* mixer = kx::Audio::LoadMixer("SoundMixer\\InGame");
  return mixer == nullptr ? -1.0f : mixer->GetGroupVolume(mixer->FindGroup(group).index);
}

class AttendanceE2E : public lobby_e2e::LobbyRunTest {
 protected:
  bool Server() const { return GetParam(); }

  /// A launch of the game on the kept folder, through the title into the lobby's main page. The
  /// story and the lobby tutorial are behind this player.
  void Launch(bool first) {
    Boot(Server(), /*tutorial=*/true, KeptFolder());
    if (Server() && first)
      FirstLoginThroughTheTitle("Pilot");
    else
      ASSERT_TRUE(WaitShown("Canvas/Touch", 300));
    PassStoryAndLobbyTutorial(/*gift=*/true);
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
  }
  bool MainPageSettled() {
    const bool open = harness->RunUntil(
        [] { return LobbyUI::instance && LobbyUI::instance->CurrentPageName() == "MainLobby"; },
        600);
    harness->Step(10);
    return open;
  }
  /// The lobby loaded again (as on the way back from a stage).
  void ReloadLobby() {
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
  }
  /// The next day: the main page counts it when it opens, the board shows it from the next load.
  void NextDay() {
    kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));
    Tap(kMain + "/Content/StageBtn");
    Tap("Lobby/Pages/ChapterPage/Back");
    ASSERT_TRUE(MainPageSettled());
    ReloadLobby();
  }
  AttendanceReward* Cell(int n) {
    kx::GameObject* o = harness->Find(kBoard + "/Day_" + std::to_string(n + 1));
    return o == nullptr ? nullptr : o->GetComponent<AttendanceReward>();
  }
  std::vector<bool> Flags() {
    const FirstExample& f = User().firstExample;
    std::vector<bool> out(f.attendanceCheck.begin(), f.attendanceCheck.end());
    out.insert(out.end(), f.attendanceCheck2.begin(), f.attendanceCheck2.end());
    return out;
  }
  /// Opens the event page by its tab and collects day n + 1 by touch; the grant of its kind
  /// reaches the record.
  void CollectDay(int n) {
    SCOPED_TRACE("day " + std::to_string(n + 1));
    EXPECT_TRUE(harness->Find(kDot)->activeSelf()) << "the tab's dot calls";
    Tap("Lobby/LeftSideBar/EventTap");
    ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "EventPage");
    EXPECT_FALSE(harness->Find(kDot)->activeSelf());
    AttendanceReward* cell = Cell(n);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->isGetItemOn);
    ASSERT_FALSE(cell->isRewardOn);
    const UserData before = User();
    Tap(kBoard + "/Day_" + std::to_string(n + 1));
    EXPECT_TRUE(cell->isRewardOn);
    EXPECT_TRUE(Shown(kBoard + "/Day_" + std::to_string(n + 1) + "/Check"));
    EXPECT_EQ(User().mainQuest.nowAttendunceCount, before.mainQuest.nowAttendunceCount + 1);
    const std::int64_t got = cell->rewardCount;
    switch (cell->eRewardType) {
      case EShopItemType::StarCandy:
        EXPECT_EQ(User().cash, before.cash + got);
        break;
      case EShopItemType::Nut:
        EXPECT_EQ(User().gold, before.gold + got);
        break;
      case EShopItemType::GreenStone:
        EXPECT_EQ(User().brandValue_KMD, before.brandValue_KMD + got);
        break;
      case EShopItemType::RedStone:
        EXPECT_EQ(User().brandValue_IMT, before.brandValue_IMT + got);
        break;
      case EShopItemType::YellowStone:
        EXPECT_EQ(User().brandValue_288, before.brandValue_288 + got);
        break;
      case EShopItemType::PurpleStone:
        EXPECT_EQ(User().brandValue_SVH, before.brandValue_SVH + got);
        break;
      case EShopItemType::Tool:
        ASSERT_EQ(User().invenToolItems.size(), before.invenToolItems.size() + got);
        EXPECT_EQ(User().invenToolItems.back().itemcode, cell->toolCode);
        break;
      default:
        ADD_FAILURE() << "the board holds no other kind";
    }
    if (Server()) ExpectServerRows();
    Tap(kEvent + "/Back");
  }

  /// Server mode: the user-state flags and the asset row hold what the record holds.
  void ExpectServerRows() {
    kx::svc::GameServer& server = Core::BM()->services()->Server();
    const kx::svc::Reply state = server.Tables().Get("UserState_table", kx::svc::Where(), 10, "");
    ASSERT_TRUE(state.IsSuccess());
    ASSERT_EQ(state.Body()["rows"].size(), 1u);
    std::vector<bool> stored;
    for (const char* column : {"attendanceCheck", "attendanceCheck2"}) {
      const auto list = ServerValue::List(ServerValue::Column(state.Body()["rows"][0], column));
      ASSERT_TRUE(list.has_value()) << column;
      for (const auto* item : *list) stored.push_back(ServerValue::Flag(item).value_or(false));
    }
    EXPECT_EQ(stored, Flags());
    const kx::svc::Reply asset = server.Tables().Get("User_asset", kx::svc::Where(), 10, "");
    ASSERT_TRUE(asset.IsSuccess());
    ASSERT_EQ(asset.Body()["rows"].size(), 1u);
    const auto& row = asset.Body()["rows"][0];
    EXPECT_EQ(ServerValue::Int32(row, "attendanceCount").value_or(-99), User().attendanceCount);
    EXPECT_EQ(ServerValue::Int64(row, "cash").value_or(-1), User().cash);
    EXPECT_EQ(ServerValue::Int64(row, "gold").value_or(-1), User().gold);
  }
};

TEST_P(AttendanceE2E, DayByDayToDayTwentyEightThenANewBoard) {
  Launch(/*first=*/true);
  ASSERT_EQ(User().attendanceCount, 0);
  // Day 1 as kxm --input-script plays it, then every day by touch.
  const std::int64_t cash = User().cash;
  TapByScript({"Lobby/LeftSideBar/EventTap", kBoard + "/Day_1", kEvent + "/Back"}, 5);
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_TRUE(Cell(0)->isRewardOn);
  EXPECT_EQ(User().cash, cash + 30) << "day 1: 30 star candy";
  EXPECT_TRUE(User().firstExample.attendanceCheck[0]);
  ReloadLobby();
  EXPECT_FALSE(harness->Find(kDot)->activeSelf()) << "nothing left to collect today";
  for (int day = 1; day < 28; ++day) {
    NextDay();
    ASSERT_EQ(User().attendanceCount, day);
    if (Server() && day == 15) {
      // A restart mid-board: the server holds the count and both halves' flags.
      const std::vector<bool> flags = Flags();
      Launch(/*first=*/false);
      ASSERT_EQ(User().attendanceCount, day);
      ASSERT_EQ(Flags(), flags);
    }
    CollectDay(day);
    if (HasFatalFailure()) return;
  }
  // Day 28 ended the board: the count is -1, every flag cleared, the file written.
  EXPECT_EQ(User().attendanceCount, -1);
  EXPECT_EQ(Flags(), std::vector<bool>(28, false));
  const SaveLoadResult<UserData> saved = SaveLoadData::LoadUserData();
  ASSERT_TRUE(saved.record.has_value());
  EXPECT_EQ(saved.record->attendanceCount, -1);
  EXPECT_EQ(saved.record->firstExample.attendanceCheck2, User().firstExample.attendanceCheck2);
  if (Server()) ExpectServerRows();

  // Nothing more today, also after a reload.
  ReloadLobby();
  EXPECT_FALSE(harness->Find(kDot)->activeSelf());
  Tap("Lobby/LeftSideBar/EventTap");
  const std::int64_t before = User().cash;
  Tap(kBoard + "/Day_1");
  EXPECT_FALSE(Cell(0)->isRewardOn);
  EXPECT_EQ(User().cash, before);
  Tap(kEvent + "/Back");

  // The next day counts 0: day 1 of the new board from the next load on.
  NextDay();
  EXPECT_EQ(User().attendanceCount, 0);
  if (Server()) {
    Launch(/*first=*/false);  // a restart keeps the new board (the server holds it)
    EXPECT_EQ(User().attendanceCount, 0);
    EXPECT_EQ(Flags(), std::vector<bool>(28, false));
  }
  CollectDay(0);
  EXPECT_FALSE(Cell(1)->isGetItemOn);
}

TEST_P(AttendanceE2E, TheSwitchesMuteAndTheNextLaunchStartsMuted) {
  Launch(/*first=*/true);
  EXPECT_EQ(GroupVolume("BGM"), 1.0f);
  TapByScript({kMain + "/Content/OptionBtn", kPanel + "/BgmToggle", kPanel + "/SfxToggle"}, 5);
  EXPECT_EQ(GroupVolume("BGM"), 0.0f);
  EXPECT_EQ(GroupVolume("SFX"), 0.0f);
  EXPECT_EQ(GroupVolume("UI"), 0.0f);
  Tap(kPanel + "/ControllerBtn");
  Tap("Lobby/Popups/ControllerPop/Panel/Content/RightBtn");
  Tap("Lobby/Popups/ControllerPop/Panel/Close");
  const OptionData stored = SaveLoadData::LoadOptionData().record.value_or(OptionData());
  EXPECT_FALSE(stored.bgmOn);
  EXPECT_FALSE(stored.sfxOn);
  EXPECT_TRUE(stored.joystickReverse);

  Launch(/*first=*/false);
  EXPECT_EQ(GroupVolume("BGM"), 0.0f) << "muted from the start-up load on";
  EXPECT_EQ(GroupVolume("SFX"), 0.0f);
  EXPECT_TRUE(Core::STATE()->userOption.joystickReverse);
  Tap(kMain + "/Content/OptionBtn");
  EXPECT_FALSE(harness->Find(kPanel + "/BgmToggle")->GetComponent<kx::Toggle>()->isOn);
  EXPECT_FALSE(harness->Find(kPanel + "/SfxToggle")->GetComponent<kx::Toggle>()->isOn);
  Tap(kPanel + "/BgmToggle");
  EXPECT_EQ(GroupVolume("BGM"), 1.0f);
  EXPECT_EQ(GroupVolume("SFX"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothModes, AttendanceE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
