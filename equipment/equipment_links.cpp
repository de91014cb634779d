/*
 * These overrides let the lobby and stage code reach equipment components without knowing their
 * types. Each looks its target up when called and does nothing, or answers false, when it is
 * absent.
 */
#include "equipment/equipment_links.h"

#include <memory>

#include "engine/core/game_object.h"
#include "equipment/making_pop.h"
#include "equipment/mecha_body_image.h"
#include "equipment/tools_up_page.h"
#include "lobby/lobby_ui.h"

void EquipmentLinks::InitMakingPop() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  kx::GameObject* object = lobby != nullptr ? lobby->makingPop.Get() : nullptr;
  if (MakingPop* pop = object != nullptr ? object->GetComponent<MakingPop>() : nullptr) pop->Init();
}

void EquipmentLinks::LeaveToolsPage() {
  if (ToolsUpPage* panel = ToolsUpPage::instance.Get()) panel->AllClearSlot();
}

bool EquipmentLinks::MountPreview(kx::GameObject& body) {
  // Mounts nothing here; it only reports whether the component is there.
  return body.GetComponent<MechaBodyImage>() != nullptr;
}

bool EquipmentGameUILinks::IsCorrectWeaponSlot(const kx::GameObject& body, std::string slot) {
  const MechaBodyImage* image = body.GetComponent<MechaBodyImage>();
  return image != nullptr && image->IsCorrectWeaponSlot(std::move(slot));
}

void InstallEquipmentLinks() {
  // Ownership of each link object passes to its Install.
  LobbyLinks::Install(std::make_unique<EquipmentLinks>());
  GameUILinks::Install(std::make_unique<EquipmentGameUILinks>());
}
