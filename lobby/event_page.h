#pragma once
// The event page: the 28-day attendance board. The cells mirror the player record (day count and
// collected flags) as it was when the lobby was loaded; a day reached while the lobby is open
// becomes collectable at the next load.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "lobby/attendance_reward.h"
#include "lobby/lobby_page.h"

class EventPage : public LobbyPage {
 public:
  /// The page of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<EventPage> instance;

  /// The board's cells found under the page by Init, in hierarchy order.
  std::vector<kx::Ref<AttendanceReward>> attendanceReward;
  /// Red dot of the event tab.
  kx::Ref<kx::GameObject> objDotCheck;
  /// Nothing reads it.
  bool isDotCheck = false;

  /// Run once by the lobby shell when the lobby is created: builds every cell and shows the dot
  /// when some cell is reached and not collected.
  void Init();
  /// True when some cell is reached and not collected.
  bool AttendanceDotCheck();
  /// Opening the page hides the tab's dot.
  void OpenPage() override;
};
