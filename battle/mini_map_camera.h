#pragma once
// The mini-map camera of a stage: it trails the player's moving part like the player camera.

#include "battle/tracking_camera.h"

class MiniMapCamera final : public TrackingCamera {};
