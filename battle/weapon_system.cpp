/*
 * Awake indexes the weapon connect points into pointDic and GetPoint searches that index, so
 * lookups depend on Awake having run.
 */
#include "battle/weapon_system.h"

#include "battle/connect_points.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(WeaponSystem, weaponConnectPoints);

void WeaponSystem::Awake() {
  ConnectPoints::Collect(*this, weaponConnectPoints, pointDic);
}

ConnectPoint* WeaponSystem::GetPoint(const std::string& key) const {
  return ConnectPoints::Find(pointDic, key, "WeaponSystem.GetPoint");
}
