#pragma once
// The event page: the 28-day attendance board.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "lobby/lobby_page.h"

class EventPage : public LobbyPage {
 public:
  /// The page of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<EventPage> instance;

  /// Red dot of the event tab.
  kx::Ref<kx::GameObject> objDotCheck;

  /// Run once by the lobby shell when the lobby is created.
  void Init();
  /// True when some cell is reached and not collected.
  bool AttendanceDotCheck();
  void OpenPage() override;
};
