/*
 * Shows zone images according to the stage's progress records and passes treasure checks to the
 * tiles. Init must run first, since both image methods walk the list it builds.
 */
#include "battle/zone_data.h"

#include "battle/functional_tile.h"
#include "battle/zone_records.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(ZoneData, key, objTreasure);

void ZoneData::Init() {
  // Clearing first keeps a repeated Init from listing zones twice.
  zones.clear();
  for (Zone* zone : GetComponentsInChildren<Zone>(true)) zones.emplace_back(zone);
}

void ZoneData::ActiveTotalZoneImage() {
  for (const kx::Ref<Zone>& zone : zones)
    if (zone) zone->gameObject()->SetActive(false);
  for (const kx::Ref<Zone>& zone : zones) {
    if (!zone) continue;
    // Either record is enough: zone 3 shows for a Zone or a Boss record numbered 3.
    if (HasZoneRecord(key, EStageDataType::Zone, zone->number) ||
        HasZoneRecord(key, EStageDataType::Boss, zone->number))
      zone->gameObject()->SetActive(true);
  }
}

void ZoneData::ActiveZoneImage(int num) {
  for (const kx::Ref<Zone>& zone : zones)
    if (zone && zone->number == num) zone->gameObject()->SetActive(true);
}

void ZoneData::TreasureActiveCheck() {
  for (const kx::Ref<kx::GameObject>& obj : objTreasure)
    if (obj)
      if (FunctionalTile* tile = obj->GetComponent<FunctionalTile>()) tile->TreasureActiveCheck();
}
