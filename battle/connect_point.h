#pragma once
// An attach point on a body or wheel template: a weapon slot, a wheel point or a wheel unit's
// own point, named by its key.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vector3.h"

class ConnectPoint final : public kx::Component {
 public:
  kx::Vector3 scale;       // the scale a matched wheel point hands on
  std::string connectKey;  // slot key ("C", "B1L1") or wheel point key ("WL", "WR", ...)
  /// A mounted weapon's sprites draw renderingOffset x 5 sorting steps above their template.
  std::int32_t renderingOffset = 0;
};
