#pragma once
// The title screen driven as a player drives it: a boot from "Start" on a headless engine, in
// local-save or server mode (the game-server stand-in in the harness's data folder), taps on
// the title's objects by path and typed text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/loading/loading_links.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"
#include "state/tiny_gage.h"
#include "state/title_ui.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

class TitleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    touch.reset();
    harness.reset();
    GameEngine::SetOverrides({});
    LoadingLinks::Install(nullptr);
    kx::Application::SetInternetReachable(true);
    if (!keptFolder_.empty()) std::filesystem::remove_all(keptFolder_);
  }

  /// A new run of the game: boots from "Start" until the title is open. `folder` keeps the
  /// saves of an earlier run (empty: a fresh folder).
  void Boot(bool server, bool tutorial = true, const std::filesystem::path& folder = {}) {
    touch.reset();
    harness.reset();
    GameEngine::SetOverrides({.linkDataBase = server, .tutorialStart = tutorial});
    LoadingLinks::Install(nullptr);
    kx::test::HarnessOptions options;
    options.dataFolder = folder;
    harness = std::make_unique<kx::test::Harness>(options);
    touch = std::make_unique<kx::test::TouchDriver>(*harness);
    ASSERT_TRUE(harness->LoadScene("Start"));
    ASSERT_TRUE(harness->RunUntil(
        [] { return kx::SceneManager::IsLoaded("Title") && TitleUI::instance; }, 900));
  }

  TitleUI* Title() { return TitleUI::instance.Get(); }
  bool Shown(const std::string& path) {
    const kx::GameObject* o = harness->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  bool WaitShown(const std::string& path, int maxFrames = 600) {
    return harness->RunUntil([&] { return Shown(path); }, maxFrames);
  }
  bool Interactable(const std::string& path) {
    const kx::GameObject* o = harness->Find(path);
    return o != nullptr && o->GetComponent<kx::Button>()->interactable;
  }
  std::string TextAt(const std::string& path) {
    const kx::GameObject* o = harness->Find(path);
    return o == nullptr ? "<none>" : o->GetComponent<kx::Text>()->text;
  }
  void Tap(const std::string& path) { ASSERT_TRUE(touch->TapObject(path)) << path; }
  /// Taps the nickname field, types `name` and confirms.
  void EnterNick(const std::string& name) {
    Tap("Canvas/NickNamePop/Input");
    kx::Input::PushText(name);
    harness->Step(2);
    Tap("Canvas/NickNamePop/OkBt");
  }
  /// Server mode: signs in, gives `nick`, accepts both consents and waits for the touch area.
  void FirstLoginThroughTheTitle(const std::string& nick) {
    ASSERT_TRUE(WaitShown("Canvas/LoginPop", 60));
    Tap("Canvas/LoginPop/GoogleBt");
    ASSERT_TRUE(WaitShown("Canvas/NickNamePop", 120));
    EnterNick(nick);
    ASSERT_TRUE(WaitShown("Canvas/TermsPop", 600));
    Tap("Canvas/TermsPop/TermsOfService");
    Tap("Canvas/TermsPop/PrivacyPolicy");
    ASSERT_TRUE(WaitShown("Canvas/Touch", 150));
  }
  /// A folder for the saves of several runs, removed in TearDown.
  const std::filesystem::path& KeptFolder() {
    if (keptFolder_.empty()) {
      keptFolder_ = std::filesystem::temp_directory_path() /
                    ("kxm_title_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::remove_all(keptFolder_);
      std::filesystem::create_directories(keptFolder_);
    }
    return keptFolder_;
  }
  /// Taps `paths` in order from an input script (the format of kxm --input-script), `gap`
  /// frames apart, and runs until the last.
  void TapByScript(const std::vector<std::string>& paths, int gap) {
    const std::int64_t at = kx::Time::frameCount();
    std::string script = "[";
    for (std::size_t i = 0; i < paths.size(); ++i)
      script += std::string(i == 0 ? "" : ",") +
                " { \"frame\": " + std::to_string(at + gap * static_cast<std::int64_t>(i + 1)) +
                ", \"tap\": \"" + paths[i] + "\" }";
    ASSERT_TRUE(touch->RunScript(script + " ]"));
    harness->Step(gap * static_cast<int>(paths.size()) + 2);
  }
  /// The story and the lobby tutorial behind the loaded player (the first visit's gift too when
  /// `gift`), in memory.
  static void PassStoryAndLobbyTutorial(bool gift) {
    FirstExample& f = Core::STATE()->user.firstExample;
    f.prolog_Tuto = true;
    for (bool* step : {&f.lobby_Tuto1, &f.lobby_Tuto2, &f.lobby_Tuto3, &f.lobby_Tuto4,
                       &f.lobby_Tuto5, &f.lobby_Tuto6, &f.lobby_Tuto7, &f.lobby_Tuto8})
      *step = true;
    if (gift) f.lobby_Tuto0 = true;
  }
  bool LoadedScene(const std::string& name, int maxFrames = 900) {
    return harness->RunUntil([&] { return kx::SceneManager::IsLoaded(name); }, maxFrames);
  }
  int LinesContaining(const std::string& part) {
    int n = 0;
    for (const std::string& line : harness->LogLines())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  std::unique_ptr<kx::test::Harness> harness;
  std::unique_ptr<kx::test::TouchDriver> touch;

 private:
  std::filesystem::path keptFolder_;
};
