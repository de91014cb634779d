#pragma once
// The equipment layer's links: the lobby's page links plus what the shell asks of the equipment
// pages and pop-ups, and what the stage interface asks of the machine preview. The program
// installs these (the most derived it has).

#include <string>

#include "lobby/lobby_page_links.h"
#include "stage_ui/game_ui_links.h"

class EquipmentLinks : public LobbyPageLinks {
 public:
  void InitMakingPop() override;
  /// The combine panel empties its slots (ToolsUpPage.AllClearSlot).
  void LeaveToolsPage() override;
  /// True when the body carries a MechaBodyImage: it mounts wheel and weapons itself on its
  /// first enable.
  bool MountPreview(kx::GameObject& body) override;
};

/// The stage pick-up pop-up's slot question, answered by the body model's MechaBodyImage.
class EquipmentGameUILinks : public GameUILinks {
 public:
  bool IsCorrectWeaponSlot(const kx::GameObject& body, std::string slot) override;
};

/// Installs EquipmentLinks and EquipmentGameUILinks (the app and the test harness call it before
/// any scene loads).
void InstallEquipmentLinks();
