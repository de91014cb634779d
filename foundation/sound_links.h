#pragma once
// What effect sounds need of the lobby screen (LobbyUI), a screen of a layer above: the lobby
// installs these links while it is open. The base answers "no lobby".

#include <string>

#include "foundation/links.h"
#include "foundation/sound_ex_pack.h"

class SoundLinks : public Links<SoundLinks> {
 public:
  /// The lobby's effect pack of that name; null without a lobby or such a pack.
  virtual const SoundExPack* LobbyPack(const std::string& /*name*/) { return nullptr; }
};
