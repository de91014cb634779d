#pragma once
// The stage's progress records as the map reads and writes them: zone key + "_" + type number +
// "_" + number (zones reached, portals found, boss gates reached, bosses killed). Without the
// player state there are no records: nothing is found and nothing is written.

#include <string>

#include "foundation/records/e_stage_data_type.h"

/// The record is held for the stage being played.
bool HasZoneRecord(const std::string& zoneKey, EStageDataType type, int number);
/// Adds the record once (a record already held is left as it is).
void AddZoneRecord(const std::string& zoneKey, EStageDataType type, int number);
