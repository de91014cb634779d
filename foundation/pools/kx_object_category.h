#pragma once
// Part of the world pool table, so that a long table can be split over child objects of the
// pool manager.

#include <vector>

#include "engine/core/component.h"
#include "foundation/pools/object_info.h"

class KxObjectCategory final : public kx::Component {
 public:
  std::vector<ObjectInfo> PoolTable;

  int GetTableCount() const { return static_cast<int>(PoolTable.size()); }
};
