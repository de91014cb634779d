#include "lobby/main_lobby.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(MainLobby, key, canvasGroup, checkMaker);

void MainLobby::LevelExpGageSync() {}
