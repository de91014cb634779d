#pragma once
// The pop-up announcing an item just made from its pieces.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class MakingPop : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<MakingPop> instance;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
};
