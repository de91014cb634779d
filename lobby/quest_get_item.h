#pragma once
// One slot of the got-items pop-up: an item's icon and its amount; a press opens the item's
// information.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class QuestGetItem final : public kx::Component {
 public:
  kx::Ref<kx::Image> itemImage;
  kx::Ref<kx::Text> itemCount;
  std::string itemCode;
  /// Filled since the pop-up last opened or closed (an opening hides the slots not refilled).
  bool filled = false;

  /// Shows the slot with the icon of `code` and "x" + count. Stone totals are 64-bit and shown
  /// whole. A kind outside "WP", "WH", "BD", "IT", "TO", or a code without a display row (logged),
  /// keeps the icon the slot had.
  void SetItem(std::string code, std::int64_t count);
  /// Hides the slot and forgets that it was filled.
  void HideSlot();
  /// The slot's press: the item information of the code shown.
  void InfoBtnClick();
};
