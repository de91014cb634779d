/*
 * Looks up and adds stage progress records through the player state.
 */
#include "battle/zone_records.h"

#include "foundation/boot/core.h"
#include "state/state_manager.h"

bool HasZoneRecord(const std::string& zoneKey, EStageDataType type, int number) {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return false;
  // A throwaway record, filled only so that StageRecordName can build the lookup name; a missing
  // state counts as no record.
  StageData record;
  record.key = zoneKey;
  record.eStageDataType = type;
  record.number = number;
  return state->dicStageDatas.contains(StateManager::StageRecordName(record));
}

void AddZoneRecord(const std::string& zoneKey, EStageDataType type, int number) {
  if (StateManager* state = Core::STATE()) state->AddStageData(zoneKey, type, number, "");
}
