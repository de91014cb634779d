#pragma once
// What the lobby's end-to-end runs share: the title fixture in both modes (the parameter: server
// mode), kx::Clock pinned at Monday 2026-12-28 noon on the game's clock (the server stand-in
// follows it; only the tests move it), taps played from an input script (the format of kxm
// --input-script) and the wait for the main page.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "lobby/lobby_ui.h"
#include "tests/state/title_fixture.h"

class LobbyE2ETest : public TitleTest, public ::testing::WithParamInterface<bool> {
 public:
  /// Monday 2026-12-28 noon on the game's clock (UTC + 9).
  static inline const kx::DateTime kMonday{2026, 12, 28, 3, 0, 0, 0, kx::DateTimeKind::Utc};

 protected:
  void SetUp() override { kx::Clock::SetNow(kMonday); }
  void TearDown() override {
    TitleTest::TearDown();
    kx::Clock::UseRealTime();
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
