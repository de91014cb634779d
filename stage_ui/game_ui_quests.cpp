#include "stage_ui/game_ui.h"

// The stage quests: the run's counters into the stage's row at the end, the first clear, the
// server rows, the star reveal on the clear panel.
