/*
 * Answers three start-up readiness checks afresh on each call, keeping no state.
 */
#include "battle/tiles_init.h"

#include "battle/in_game_core.h"
#include "battle/stage_interface.h"
#include "foundation/boot/core.h"

bool CoreExists() {
  return Core::instance.Get() != nullptr;
}

bool CoreAndStageReady() {
  const Core* core = Core::instance.Get();
  const InGameCore* stage = InGameCore::instance.Get();
  // The null tests come first, since && stops before reading a missing object.
  return core != nullptr && core->isCoreReady && stage != nullptr && stage->isInGameCoreReady;
}

bool MapTilesReady() {
  return StageInterface::TilesReady();
}
