#include "lobby/lobby_ui.h"

void LobbyUI::GameStart_SelectStage(std::string /*stage*/) {}
void LobbyUI::GameStart_Adventure() {}
