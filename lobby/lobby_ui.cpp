#include "lobby/lobby_ui.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(LobbyUI);

kx::Ref<LobbyUI> LobbyUI::instance;

void LobbyUI::Awake() {
  if (instance.Get() == nullptr) instance = this;
}
