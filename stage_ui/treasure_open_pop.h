#pragma once
// The treasure pop-up: pre-placed reward rows in a grid; AddBoxItem fills row `num`.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/grid_layout_group.h"

class TreasureOpenPop final : public kx::Component {
 public:
  /// One filled card, as the rows show it (tests read it).
  struct BoxItem {
    std::string name;
    std::string count;
    /// 1 body, 2 wheel, 3 weapon, 4 currency or stone, 5 tool.
    int type = 0;
    std::string image;
    int grade = 0;
  };

  /// The pre-placed rows, each with a reward card.
  std::vector<kx::Ref<kx::GameObject>> objBoxItem;
  /// The grid holding the rows.
  kx::Ref<kx::GridLayoutGroup> contentsLayout;
  /// What each row shows, by row number.
  std::vector<BoxItem> boxItems;

  /// Shows row `num` and fills its card; a row number beyond the rows is logged and ignored.
  void AddBoxItem(int num, std::string name, std::string count, int type, std::string image,
                  int grade);
  /// Hides every row (a new box fills them again).
  void ClearBoxItems();
};
