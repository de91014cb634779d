#pragma once
// One zone image of a world-map page, shown once its zone was reached or its boss gate found.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Zone final : public kx::Component {
 public:
  int number = 0;
  kx::Ref<kx::GameObject> objKill;
};
