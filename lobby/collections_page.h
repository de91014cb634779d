#pragma once
// The collection book: every weapon, body, wheel and tool by brand and kind, the owned ones lit.

#include "lobby/lobby_page.h"

class CollectionsPage : public LobbyPage {
 public:
  /// Run once by the lobby shell while the lobby is set up.
  void Init();
  /// Registers every owned weapon, body, wheel and tool code not yet in the collection.
  void ItemListCheck();
  void OpenPage() override;
};
