#pragma once
// The options' music and effect switches on the in-game mixer, the one every sound of the game
// is routed through: music plays through its "BGM" group, effects through "SFX" and the
// interface sounds through "UI". A switch that is off holds its groups at volume 0, one that is
// on at full volume. Applied when the options are loaded at start-up and whenever a switch
// changes; nothing without a running engine.

#include "foundation/records/option_data.h"

void ApplySoundSwitches(const OptionData& option);
