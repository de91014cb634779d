#pragma once
// The canvas of floating health bars of the stage interface (reached as GameUI::HUD): it makes
// the enemies' and drones' bars from their templates; the player's bar is already in the scene.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class HUDManager final : public kx::Component {
 public:
  /// Template of an enemy bar.
  kx::Ref<kx::GameObject> objHudPack;
  /// Template of a drone bar.
  kx::Ref<kx::GameObject> objHudPackDrone;
  /// The player's bar, an object of the scene.
  kx::Ref<kx::GameObject> objPlayerHudPack;

  /// A copy of objHudPack as a child of this canvas at its position, switched off (the enemy
  /// fills it in when it is spawned). Null when no template is set.
  kx::GameObject* MakeHudPack();
  /// The same with objHudPackDrone.
  kx::GameObject* MakeHudPackDrone();
  kx::GameObject* GetPlayerHUDPack() { return objPlayerHudPack.Get(); }
  /// Does nothing.
  void MakeHPText(std::string text) { (void)text; }

 private:
  kx::GameObject* MakeFrom(kx::GameObject* prefab);
};
