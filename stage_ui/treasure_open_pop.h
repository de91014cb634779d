#pragma once
// The treasure panel: pre-placed reward rows, each carrying a reward card (BoxItem); the
// treasure tile fills rows 0, 1, 2 ... when a box opens and the hub hides them when it closes.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/grid_layout_group.h"

class TreasureOpenPop final : public kx::Component {
 public:
  /// The pre-placed rows, each with a reward card.
  std::vector<kx::Ref<kx::GameObject>> objBoxItem;
  /// The grid holding the rows (the treasure tile sets its width).
  kx::Ref<kx::GridLayoutGroup> contentsLayout;
  /// Nothing reads them.
  float cellWidth = 0;
  float cellHeight = 0;

  /// Shows row `num` and fills its card; a row number beyond the rows is logged and ignored.
  void AddBoxItem(int num, std::string name, std::string count, int type, std::string image,
                  int grade);
};
