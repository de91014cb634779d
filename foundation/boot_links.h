#pragma once
// What start-up needs of the game-server service (BackEndManager), a service of the layer above:
// it installs these links at its init. The base answers "no game-server service".

#include <optional>
#include <string>

#include "foundation/links.h"

class BootLinks : public Links<BootLinks> {
 public:
  struct GameServerInit {
    std::string name;     // the service object's name, for the log
    bool ready = false;   // bmInit: the init has answered and start-up may go on
    bool failed = false;  // the init answered with a failure
  };
  /// The game-server service's init state; nothing while no such service exists.
  virtual std::optional<GameServerInit> GameServer() { return std::nullopt; }
  /// Asks the game-server service to initialise again.
  virtual void RetryGameServer() {}
};
