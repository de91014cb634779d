#pragma once
// The player camera of a stage: it trails the player's moving part (or the super-snipe's
// target). Its parent object carries the camera-shake tween; the stage controller zooms its
// Camera.

#include "battle/tracking_camera.h"

class CameraSteering final : public TrackingCamera {};
