/*
 * Awake indexes the wheel connect points into pointDic; GetPoint reads only that index, so Awake
 * must have run before.
 */
#include "battle/wheel_system.h"

#include "battle/connect_points.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(WheelSystem, wheelConnectPoints);

void WheelSystem::Awake() {
  ConnectPoints::Collect(*this, wheelConnectPoints, pointDic);
}

ConnectPoint* WheelSystem::GetPoint(const std::string& key) const {
  return ConnectPoints::Find(pointDic, key, "WheelSystem.GetPoint");
}
