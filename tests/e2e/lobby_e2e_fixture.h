#pragma once
// What the lobby's end-to-end runs share, in both modes (the parameter: true for server mode):
// the clock pinned to a Monday, the start at the title with a player past the story and the lobby
// tutorial, taps played from an input script (the format of kxm --input-script) and the wait for
// the main page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "lobby/lobby_ui.h"
#include "services/server_value.h"
#include "stage_ui/dialogue_ui.h"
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

  /// The ids the game server holds in an inventory table, ascending.
  static std::vector<std::int64_t> ServerIds(const char* table) {
    std::vector<std::int64_t> out;
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().Get(table, kx::svc::Where(), 100, "");
    if (!reply.IsSuccess()) return out;
    for (const auto& row : reply.Body()["rows"])
      out.push_back(ServerValue::Int64(row, "id").value_or(-1));
    std::sort(out.begin(), out.end());
    return out;
  }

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
  static void PastTheTutorials() { PassStoryAndLobbyTutorial(/*gift=*/false); }

  /// The title's touch, then the main page settled.
  void EnterLobby() {
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
    harness->Step(10);
  }

  /// Reads the dialogue that plays to its end as a player does, touching its check button
  /// whenever it takes a touch; true at once when none plays.
  bool ReadDialogue(int maxFrames = 1800) {
    return harness->RunUntil(
        [this] {
          const DialogueUI* player = DialogueUI::instance.Get();
          if (player == nullptr || !player->playingDialogue) return true;
          if (player->checkBtn && player->checkBtn->enabled() && Shown("DialogueUI/CheckBtn"))
            touch->TapObject("DialogueUI/CheckBtn");
          return false;
        },
        maxFrames);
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
