#pragma once
// The equipment layer's links: the lobby's page links plus what the shell asks of the equipment
// pages and pop-ups. The program installs these (the most derived it has).

#include "lobby/lobby_page_links.h"

class EquipmentLinks : public LobbyPageLinks {
 public:
  void InitMakingPop() override;
};

/// Installs EquipmentLinks (the app and the test harness call it before any scene loads).
void InstallEquipmentLinks();
