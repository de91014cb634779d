/*
 * Rebuilds a wheel model's connect point list on waking, so waking again adds no duplicates.
 */
#include "equipment/wheel_image.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

KX_COMPONENT(WheelImage, connectPoints);

void WheelImage::Awake() {
  connectPoints.clear();
  for (ConnectPoint* point : gameObject()->GetComponentsInChildren<ConnectPoint>(true))
    connectPoints.emplace_back(point);
}
