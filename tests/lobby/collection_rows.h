#pragma once
// The player's collection rows on the game-server stand-in, as the collection tests read them.

#include <string>
#include <vector>

#include "services/game_server/game_server.h"
#include "services/server_value.h"

namespace lobby_test {

/// The logged-in player's "Collection_table" codes, in row order (every page read).
inline std::vector<std::string> ServerCollectionCodes(kx::svc::GameServer& server) {
  std::vector<std::string> codes;
  std::string key;
  while (true) {
    const kx::svc::Reply r = server.Tables().GetPrivate("Collection_table", 100, key);
    if (!r.IsSuccess()) break;
    for (const auto& row : r.Body()["rows"])
      codes.push_back(ServerValue::Text(row, "collectionCode").value_or("?"));
    if (!r.FirstKey()) break;
    key = *r.FirstKey();
  }
  return codes;
}

}  // namespace lobby_test
