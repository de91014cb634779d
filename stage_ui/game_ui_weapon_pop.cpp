#include "battle/in_game_core.h"
#include "stage_ui/game_ui.h"

// The hub's side of the weapon pick-up pop-up: the machine preview and the two close buttons.

// Stand-ins until the pop-up lands: nothing opens it yet; its buttons close it and resume.
void GameUI::CloseGetWeaponPop() {
  if (objWeaponGetPop) objWeaponGetPop->SetActive(false);
  if (InGameCore* core = InGameCore::instance.Get()) core->GameResume();
}

void GameUI::CloseGetWeaponPopWithGet() {
  CloseGetWeaponPop();
}
