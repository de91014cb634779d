#pragma once
// The gacha rate pop-up: every item of one pool with its name, stars, brand and chance, one
// RateFrame row each in the pool's list order. Each pool's rate button opens it with the pool's
// number; rows beyond the pool's size stay hidden.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "foundation/tables/table_enums.h"
#include "shop/rate_frame.h"

class GachaProbabilityPop final : public kx::Component {
 public:
  // --- fields, in the pop-up's order ------------------------------------------------------------
  /// The rows, collected once by Init.
  std::vector<kx::Ref<RateFrame>> rateFrames;
  kx::Ref<kx::Text> titleText;

  /// The shop page, when it is created: collects the rows that are active then (each row's own
  /// switch, below the pop-up), in hierarchy order, whether or not the pop-up is shown.
  void Init();
  /// A pool's rate button: hides every row, fills one row per entry of pool `num` (1, 3, 6 to
  /// 13) under the title "확률" and shows the pop-up; another number shows it with every row
  /// hidden and the title unchanged. A pool longer than the rows is logged and cut.
  void OpenGachaRatePop(int num);
  /// The close button.
  void CloseGachaRatePop();

  /// The pool a button number opens; EGachaType::None for a number outside the ten.
  static EGachaType PoolOfNumber(int num);
};
