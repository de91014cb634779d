#pragma once
// What the lobby's end-to-end runs share, in both modes (the parameter: true for server mode):
// the clock pinned to a Monday, the start at the title with a player past the story and the lobby
// tutorial, taps played from an input script (the format of kxm --input-script) and the wait for
// the main page.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "lobby/lobby_ui.h"
#include "tests/state/title_fixture.h"

namespace lobby_e2e {

/// Monday 2026-12-28 noon on the game's clock (UTC + 9).
inline const kx::DateTime kMonday{2026, 12, 28, 3, 0, 0, 0, kx::DateTimeKind::Utc};

class LobbyRunTest : public TitleTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { kx::Clock::SetNow(kMonday); }
  void TearDown() override {
    TitleTest::TearDown();
    kx::Clock::UseRealTime();
  }

  UserData& User() { return Core::STATE()->user; }

  /// Boots at the title (logged in through it in server mode) with a player whom the story and
  /// the lobby tutorial are behind; the title's touch enters the lobby. `folder` keeps the
  /// saves (and the game server's file) for a later launch; empty: a fresh folder.
  void StartAtTitle(const std::filesystem::path& folder = {}) {
    Boot(GetParam(), /*tutorial=*/true, folder);
    if (GetParam())
      FirstLoginThroughTheTitle("Pilot");
    else
      ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
    PastTheTutorials();
  }

  /// The story and the lobby tutorial behind the loaded player (a later launch sets them again
  /// before the title's touch: they live in the record until a save point).
  void PastTheTutorials() {
    FirstExample& flags = User().firstExample;
    flags.prolog_Tuto = true;
    for (bool* step :
         {&flags.lobby_Tuto1, &flags.lobby_Tuto2, &flags.lobby_Tuto3, &flags.lobby_Tuto4,
          &flags.lobby_Tuto5, &flags.lobby_Tuto6, &flags.lobby_Tuto7, &flags.lobby_Tuto8})
      *step = true;
  }

  /// Taps `paths` in order from an input script, `gap` frames apart, and runs until the last.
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

  /// The main page is open and its entry routine has run to its end.
  bool MainPageSettled(int maxFrames = 600) {
    return harness->RunUntil(
        [] {
          const LobbyUI* lobby = LobbyUI::instance.Get();
          return lobby != nullptr && lobby->CurrentPageName() == "MainLobby";
        },
        maxFrames);
  }
};

}  // namespace lobby_e2e
