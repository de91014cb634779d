#pragma once
// First-clear rewards and shown drops of every stage; the registry reads the dictionary directly (a
// direct look-up).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class StageGetItemText final {
 public:
  std::vector<StageGetItemKeys> getItemKeys;
  std::unordered_map<std::string, const StageGetItemKeys*> dicGetItemKeys;

  StageGetItemText() = default;
  StageGetItemText(const StageGetItemText&) = delete;
  StageGetItemText& operator=(const StageGetItemText&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "getItemKeys", getItemKeys, dicGetItemKeys, kReadRow,
        [](const StageGetItemKeys& r) { return r.key; }, "key");
  }
};
