#pragma once
// Installs the links through which the machine parts reach this stage interface.

#include "battle/stage_interface.h"
#include "stage_ui/game_ui.h"

/// Makes `ui` the stage interface the machine parts talk to.
void InstallGameUIStageLinks(GameUI* ui);
