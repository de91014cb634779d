#include "stage_ui/game_ui.h"

// The hub's side of the weapon pick-up pop-up: the machine preview and the two close buttons.
