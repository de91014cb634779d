#pragma once
// Sorts every renderer below its object as one block, at its own sorting layer and order (the
// pop-up stack raises a pop-up above the others by its `sortingOrder`). The renderers keep their
// own order inside the block.

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace kx {

class SortingGroup final : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  /// The id of `sortingLayerName` (see SortingLayer).
  int sortingLayerID() const;
  void SetSortingLayerID(int id);

  /// Bumped whenever a group anywhere turns on or off (orders built from groups go stale).
  static std::uint64_t switchCount();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kx
