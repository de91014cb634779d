// The option page of the shipped lobby: the switches show the options and mute the music and
// effect groups of the mixer when flipped (the start-up side is in the attendance end-to-end
// run), the option file is written only when the controller pop-up closes, the joystick side and
// hold, the credits, the community link and quitting.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/application.h"
#include "engine/io/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/option_page.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

// Scene paths used both to find and to tap objects. They follow the shipped scene's hierarchy, so
// moving or renaming an object there means changing them here.
const std::string kPanel = "Lobby/Pages/OptionPage/Content/Panel";
const std::string kController = "Lobby/Popups/ControllerPop";
const std::string kCredits = "Lobby/Popups/CreditPop";

/// The linear volume the game set on a group of the in-game mixer.
float GroupVolume(const char* group) {
  // A mixer that cannot be loaded reads as -1, which matches neither the on nor the muted value
  // expected below.
  kx::AudioMixer* mixer = kx::Audio::LoadMixer("SoundMixer\\InGame");
  if (mixer == nullptr) return -1.0f;
  return mixer->GetGroupVolume(mixer->FindGroup(group).index);
}

/// "BGM SFX UI" volumes as 1 (on) or 0 (muted).
std::string Volumes() {
  std::string out;
  // The cast drops any fraction, so a partly lowered group at 0.5 would read as 0. The result
  // suits switches that set full volume or silence, not sliders.
  for (const char* g : {"BGM", "SFX", "UI"})
    out += std::string(out.empty() ? "" : " ") + g + "=" + std::to_string(int(GroupVolume(g)));
  return out;
}

// Reads the file anew on each call. With no readable record it gives the default options, so an
// unwritten change still shows the default here.
OptionData StoredOptions() {
  return SaveLoadData::LoadOptionData().record.value_or(OptionData());
}

class Options : public lobby_test::LobbySceneTest {
 protected:
  // Options a test wants to see on the page must be set before this call. It also fills the page
  // pointer, which Sides() needs.
  void OpenOptions() {
    LoadLobby();
    Tap("Lobby/Pages/MainLobby/Content/OptionBtn");
    ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "OptionPage");
    page = h->Find("Lobby/Pages/OptionPage")->GetComponent<OptionPage>();
  }
  kx::Toggle* ToggleAt(const std::string& path) {
    return h->Find(path)->GetComponent<kx::Toggle>();
  }
  /// "dim" or "lit" for the two joystick-side buttons, left first.
  std::string Sides() {
    const auto look = [](const kx::Ref<kx::Button>& b) {
      // The chosen side is drawn with the dark material, so dim means selected: the reversed stick
      // reads "dim lit".
      return b->GetComponent<kx::Image>()->material == "Black" ? "dim" : "lit";
    };
    return std::string(look(page->uiLeftReverseBtn)) + " " + look(page->uiRightReverseBtn);
  }
  // A reference into the live record, so tests can both prepare options and see what a tap changed
  // without touching the file.
  OptionData& Option() { return state->userOption; }

  OptionPage* page = nullptr;
};

TEST_F(Options, TheSwitchesShowTheOptionsAndMuteTheirMixerGroupsAtOnce) {
  // Set away from its default before the lobby loads, so the switch can only be off if the page
  // read the record.
  Option().sfxOn = false;
  OpenOptions();
  EXPECT_TRUE(ToggleAt(kPanel + "/BgmToggle")->isOn);
  EXPECT_FALSE(ToggleAt(kPanel + "/SfxToggle")->isOn);
  EXPECT_TRUE(Shown("Lobby/Pages/MainLobby")) << "the options open over the main page";
  // The steps build on one another, starting with music on and effects off. The effects switch
  // governs two mixer groups: turning it on in the second step brings back both SFX and UI while
  // BGM stays at 0.
  const struct Step {
    const char* tap;
    bool bgm, sfx;
    const char* volumes;
  } steps[] = {
      {"BgmToggle", false, false, "BGM=0 SFX=0 UI=0"},
      {"SfxToggle", false, true, "BGM=0 SFX=1 UI=1"},
      {"BgmToggle", true, true, "BGM=1 SFX=1 UI=1"},
      {"SfxToggle", true, false, "BGM=1 SFX=0 UI=0"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap);
    Tap(kPanel + "/" + s.tap);
    EXPECT_EQ(Option().bgmOn, s.bgm);
    EXPECT_EQ(Option().sfxOn, s.sfx);
    EXPECT_EQ(Volumes(), s.volumes);
  }
}

TEST_F(Options, ASwitchStaysInMemoryUntilTheControllerPopUpClosesOrAStageStarts) {
  OpenOptions();
  Tap(kPanel + "/BgmToggle");
  ASSERT_FALSE(Option().bgmOn);
  Tap("Lobby/Pages/OptionPage/Back");
  EXPECT_EQ(LobbyUI::instance->CurrentPageName(), "MainLobby");
  // The live record already says off while the file still says on, so leaving the page is shown
  // not to save.
  EXPECT_TRUE(StoredOptions().bgmOn) << "not written on leaving the page";
  EXPECT_EQ(Volumes(), "BGM=0 SFX=1 UI=1") << "but muted at once";

  Tap("Lobby/Pages/MainLobby/Content/OptionBtn");
  EXPECT_FALSE(ToggleAt(kPanel + "/BgmToggle")->isOn) << "the switch shows the record";
  Tap(kPanel + "/ControllerBtn");
  ASSERT_TRUE(Shown(kController));
  // Opening the controller pop-up writes nothing either; the file changes only after the close
  // below.
  EXPECT_TRUE(StoredOptions().bgmOn);
  Tap(kController + "/Panel/Close");
  EXPECT_FALSE(Shown(kController));
  EXPECT_FALSE(StoredOptions().bgmOn) << "written when the controller pop-up closes";
}

TEST_F(Options, TheControllerPopUpChoosesTheJoystickSideAndHold) {
  std::vector<bool> told;
  // The handler is static and shared beyond this test. It is kept so that it can be put back once
  // the local one is no longer valid.
  std::function<void(bool)> before = OptionData::onJoystickReverse();
  // The lambda holds a reference to a local vector, so it must not stay installed after the test
  // ends.
  OptionData::onJoystickReverse() = [&told](bool set) { told.push_back(set); };
  Option().joystickReverse = true;
  Option().joystickHold = true;
  OpenOptions();
  Tap(kPanel + "/ControllerBtn");
  EXPECT_EQ(Sides(), "dim lit") << "the reversed side is chosen";
  EXPECT_TRUE(ToggleAt(kController + "/Panel/Content/HoldToggle")->isOn);

  const struct Step {
    const char* tap;
    bool reverse, hold;
    const char* sides;
  } steps[] = {{"LeftBtn", false, true, "lit dim"},
               {"HoldToggle", false, false, "lit dim"},
               {"RightBtn", true, false, "dim lit"},
               {"HoldToggle", true, true, "dim lit"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap);
    Tap(kController + "/Panel/Content/" + s.tap);
    EXPECT_EQ(Option().joystickReverse, s.reverse);
    EXPECT_EQ(Option().joystickHold, s.hold);
    EXPECT_EQ(Sides(), s.sides);
  }
  // Four taps give two calls: left reports false and right reports true. The hold switch, and
  // opening the pop-up with a side already chosen, report nothing.
  EXPECT_EQ(told, (std::vector<bool>{false, true})) << "the input service hears each side";
  EXPECT_NE(StoredOptions(), Option());
  Tap(kController + "/Panel/Close");
  // The whole records are compared, so the side and the hold are both known to have reached the
  // file.
  EXPECT_EQ(StoredOptions(), Option());
  // Puts the earlier handler back before the vector captured by the test's own handler is
  // destroyed.
  OptionData::onJoystickReverse() = before;
}

TEST_F(Options, CreditsCommunityAndQuit) {
  OpenOptions();
  Tap(kPanel + "/CreditBtn");
  EXPECT_TRUE(Shown(kCredits));
  Tap(kCredits + "/Panel/Close");
  EXPECT_FALSE(Shown(kCredits));

  // The community address comes from its setting, with a default when it is unset.
  kx::Settings::DeleteKey(OptionPage::kCommunityUrlKey);
  Tap(kPanel + "/CafeBtn");
  EXPECT_EQ(kx::Application::lastOpenedURL(), OptionPage::kDefaultCommunityUrl);
  // Changed while the page is already open: the second tap follows it, so the address is read at
  // the press, not when the page opens.
  kx::Settings::SetString(OptionPage::kCommunityUrlKey, "https://forum.example.org/kxm");
  Tap(kPanel + "/CafeBtn");
  EXPECT_EQ(kx::Application::lastOpenedURL(), "https://forum.example.org/kxm");
  // Settings are kept outside the fixture, so the key is removed to keep later tests on the
  // default address.
  kx::Settings::DeleteKey(OptionPage::kCommunityUrlKey);

  // Checked before the tap so that the request seen afterwards must come from the button.
  EXPECT_FALSE(kx::Application::quitRequested());
  Tap(kPanel + "/QuitBtn");
  EXPECT_TRUE(kx::Application::quitRequested());
}

}  // namespace
