#pragma once
// The pop-up announcing a collected boss piece: it pauses the stage until it is closed.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "foundation/records/inven_item.h"

class GetBossItemPop final : public kx::Component {
 public:
  kx::Ref<kx::Text> itemName;
  kx::Ref<kx::Text> itemCount;
  /// The item shown last.
  InvenItem shownItem;

  /// Pauses the stage, fills the card from the item code and shows the pop-up; the stage
  /// interface settles it by its policy (closing resumes the stage).
  void OpenGetBossItemPop(InvenItem item);
  /// Hides the pop-up and resumes the stage.
  void CloseGetBossItemPop();
};
