#include "equipment/equipment_links.h"

#include <memory>

#include "engine/core/game_object.h"
#include "equipment/making_pop.h"
#include "lobby/lobby_ui.h"

void EquipmentLinks::InitMakingPop() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  kx::GameObject* object = lobby != nullptr ? lobby->makingPop.Get() : nullptr;
  if (MakingPop* pop = object != nullptr ? object->GetComponent<MakingPop>() : nullptr) pop->Init();
}

void InstallEquipmentLinks() {
  LobbyLinks::Install(std::make_unique<EquipmentLinks>());
}
