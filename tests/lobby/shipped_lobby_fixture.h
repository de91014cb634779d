#pragma once
// The shipped lobby scene on the boot services of a new player, entered as from a running game,
// and the player's collection rows on the game-server stand-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "lobby/lobby_ui.h"
#include "services/game_server/game_server.h"
#include "services/server_value.h"
#include "tests/lobby/lobby_page_fixture.h"

namespace lobby_test {

class ShippedLobbyTest : public LobbyPageTest {
 protected:
  void SetUp() override {
    LobbyPageTest::SetUp();
    // Entered from a running game: the scene's developer boot copy drops itself.
    kx::GameObject* engine = kx::GameObject::Create("GameEngine");
    engine->SetTag("GameEngine");
    kx::Object::DontDestroyOnLoad(engine);
    ASSERT_TRUE(h->LoadScene("Lobby"));
    h->Step(3);
    ASSERT_TRUE(LobbyUI::instance);
  }
};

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
