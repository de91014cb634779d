#pragma once
// One portal button of a world-map page, shown once its portal was found.

#include "engine/core/component.h"

class Portal final : public kx::Component {
 public:
  int number = 0;
};
