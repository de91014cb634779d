#pragma once
// The lobby's timed parts on a headless engine: the stage services (tables, player state,
// loading, sound) registered and ready, a new player's record, and kx::Clock pinned at Monday
// 2026-12-28 noon on the game's clock (03:00 UTC); only the tests move it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/io/clock.h"
#include "foundation/saves/save_load_data.h"
#include "state/state_manager.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

class LobbyClockTest : public ::testing::Test {
 public:
  static inline const kx::DateTime kStart{2026, 12, 28, 3, 0, 0, 0, kx::DateTimeKind::Utc};

 protected:
  void SetUp() override {
    // Before the holder exists: its time record is stamped at its creation.
    kx::Clock::SetNow(kStart);
    h = std::make_unique<kx::test::Harness>();
    services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    state->FirstRunUserSetting();
  }
  void TearDown() override {
    h.reset();
    kx::Clock::UseRealTime();
  }

  /// The player file; none while nothing was saved.
  static std::optional<UserData> Saved() {
    if (SaveLoadData::isFirstRun()) return std::nullopt;
    return SaveLoadData::LoadUserData().record;
  }

  std::unique_ptr<kx::test::Harness> h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
};
