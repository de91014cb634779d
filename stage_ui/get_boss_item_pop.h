#pragma once
// The pop-up announcing a collected boss drop (body, wheel or general pieces) on one reward
// card. It pauses the stage while open and suspends the over-time countdown it finds running,
// which goes on when the pop-up closes.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/records/inven_item.h"
#include "stage_ui/box_item.h"

class GetBossItemPop final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> objGetBossPop;
  kx::Ref<BoxItem> boxItem;
  /// The over-time countdown was running at the opening and goes on at the closing.
  bool overtimeCheck = false;

  /// Called after the drop's parts were added to the run's loot. A body or wheel code without
  /// a display row opens nothing (logged); the loot is unaffected.
  void OpenGetBossItemPop(InvenItem item);
  /// The close button: resumes the stage and the suspended countdown.
  void ClosePop();
};
