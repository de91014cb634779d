#pragma once
// The game-server service as far as start-up needs it: in server mode (and not in developer
// mode) its init asks the game server to initialise, and the answer sets `bmInit`, which Core
// waits for. The game-server client (login, tables, mail, time, logs) builds on this class.

#include "foundation/kx_manager.h"

class BackEndManager final : public KxManager {
 public:
  /// Set when the game-server service has reported its init.
  bool bmInit = false;
  /// How many times the init was asked for (the first ask and every retry).
  int serverInitAttempts = 0;

  kx::Routine InitManager() override;
  kx::Routine ManagerInitProcessing() override;

  /// Asks the game-server service to initialise; its answer sets bmInit. No game-server client
  /// is connected yet, so nothing answers until one is.
  void StartServerInit();
  /// Start-up's retry after the game server did not answer in time.
  void RetryServerInit() { StartServerInit(); }
};
