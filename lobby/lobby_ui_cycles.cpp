#include "lobby/lobby_ui.h"

void LobbyUI::GameDateSync() {}
void LobbyUI::AttendanceCycleSync() {}
void LobbyUI::PackageCycleSync() {}
void LobbyUI::QuestCycleSync() {}
void LobbyUI::WarhornCycleSync() {}
