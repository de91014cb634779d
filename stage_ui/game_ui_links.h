#pragma once
// What the stage interface asks of the machine preview, which lives in a later layer
// (equipment/mecha_body_image.h). This base answers "nothing there"; the equipment layer installs
// a subclass that asks the preview component of the body model.

#include <string>

#include "engine/core/game_object.h"
#include "foundation/boot/links.h"

class GameUILinks : public Links<GameUILinks> {
 public:
  /// True when the preview body model `body` (GameUI.objMechaBody) has a weapon slot `slot`;
  /// false when nothing answers or `body` carries no preview.
  virtual bool IsCorrectWeaponSlot(const kx::GameObject& /*body*/, std::string /*slot*/) {
    return false;
  }
};
