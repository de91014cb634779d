/*
 * Collects a page's portal buttons and shows those already found; Init has to run before
 * ActivePortalBtn, which walks its list.
 */
#include "battle/portal_data.h"

#include "battle/zone_records.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(PortalData, key);

void PortalData::Init() {
  // Keeps a repeated Init from listing buttons twice.
  portals.clear();
  for (Portal* portal : GetComponentsInChildren<Portal>(true)) portals.emplace_back(portal);
}

void PortalData::ActivePortalBtn() {
  for (const kx::Ref<Portal>& portal : portals)
    if (portal)
      portal->gameObject()->SetActive(HasZoneRecord(key, EStageDataType::Portal, portal->number));
}
