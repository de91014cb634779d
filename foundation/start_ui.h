#pragma once
// The interface of the first scene "Start": fits its canvas to the screen and adds the boot
// scene "Init" on top (not waited for). It adds "Init" only while no boot object runs and no
// "Init" is loaded, so opening "Start" a second time never starts a second boot.

#include "engine/core/component.h"
#include "engine/core/vector2.h"

class StartUI final : public kx::Component {
 public:
  /// Reference aspect ratio, width over height; (0, 0) when unset.
  kx::Vector2 baseScreenRaio;

 protected:
  void Start() override;
};
