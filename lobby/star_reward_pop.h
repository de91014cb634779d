#pragma once
// The pop-up announcing a claimed chapter star tier.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "foundation/tables/table_enums.h"

class StarRewardPop : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<StarRewardPop> instance;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Fills the pop-up for tier `num` of star-reward row `code` and shows it.
  void OpenStarRewardPop(EShopItemType type, std::string code, int num);
  void CloseStarRewardPop();
};
