#pragma once
// Marks a weapon-slot panel of the player's health panel with its slot key.

#include <string>

#include "engine/core/component.h"

class WeaponHPLinker final : public kx::Component {
 public:
  /// The weapon slot key ("C", "B1L1", ...), set on the panel.
  std::string key;
};
