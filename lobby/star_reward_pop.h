#pragma once
// The pop-up announcing a claimed chapter star tier.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/tables/table_enums.h"

class StarRewardPop : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<StarRewardPop> instance;

  /// What was granted ("너트 500개").
  kx::Ref<kx::Text> uiName;
  /// The frame showing the granted currency's sprite.
  kx::Ref<kx::Image> originFrame;
  /// The sprites of a nut and of a star-candy reward (paths below images/).
  std::string nutImage;
  std::string starImage;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Fills the pop-up for tier `num` of star-reward row `code` and shows it; a code without a
  /// row shows nothing (logged).
  void OpenStarRewardPop(EShopItemType type, std::string code, int num);
  void CloseStarRewardPop();
};
