/*
 * Forwards screen requests to the live lobby, its can timer or its warning pop-up. Each entry
 * returns true once it has passed the call on and false when its target is absent, so the caller
 * can tell that nothing was updated.
 */
#include "lobby/lobby_screen_links.h"

#include <memory>

#include "lobby/lobby_links.h"

#include "lobby/can_fill_timer.h"
#include "lobby/e_warning_type.h"
#include "lobby/lobby_ui.h"
#include "lobby/warning_pop.h"

bool LobbyScreenLinks::LobbyUpdateStar() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return false;
  lobby->UpdateStar();
  return true;
}

bool LobbyScreenLinks::LobbyUpdateNut() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return false;
  lobby->UpdateNut();
  return true;
}

bool LobbyScreenLinks::LobbyOpenWarhornPop() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return false;
  lobby->OpenWarhornPop();
  return true;
}

bool LobbyScreenLinks::CanTimerSync() {
  CanFillTimer* timer = CanFillTimer::instance.Get();
  if (timer == nullptr) return false;
  timer->SyncCanTimer();
  return true;
}

bool LobbyScreenLinks::LobbyOpenAdsWarning() {
  WarningPop* pop = WarningPop::instance.Get();
  // Both are required: a warning pop-up without a live lobby does not count as the lobby screen.
  if (LobbyUI::instance.Get() == nullptr || pop == nullptr) return false;
  pop->OpenWarningPop(EWarningType::Ads);
  return true;
}

// The base's factory is defined here, where LobbyScreenLinks is a complete type.
std::unique_ptr<ScreenLinks> LobbyLinks::MakeScreenLinks() {
  return std::make_unique<LobbyScreenLinks>();
}
