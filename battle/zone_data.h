#pragma once
// The stage's world-map zone page (the scene object tagged "ZoneData"): its `key` begins every
// progress record of the stage; it shows the zones reached and holds the stage's treasure tiles.

#include <string>
#include <vector>

#include "battle/zone.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class ZoneData final : public kx::Component {
 public:
  std::string key;
  /// Collected by Init, hidden ones included.
  std::vector<kx::Ref<Zone>> zones;
  /// The stage's treasure tiles (scene setting).
  std::vector<kx::Ref<kx::GameObject>> objTreasure;

  void Init();
  /// Every zone image hidden, then those whose zone or boss-gate record exists shown.
  void ActiveTotalZoneImage();
  /// Shows the zone images numbered `num`.
  void ActiveZoneImage(int num);
  /// The treasure roll of every tile in objTreasure.
  void TreasureActiveCheck();
};
