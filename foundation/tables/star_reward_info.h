/*
 * Reads the star reward rows into a list and a dictionary of row pointers by key, and finds rows
 * through that dictionary. Until InitData has run the dictionary is empty, so no key is found.
 */
#pragma once
// Star rewards of the chapters and the dungeon difficulties.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class StarRewardInfo final {
 public:
  std::vector<StarReward> starRewardLists;
  std::unordered_map<std::string, const StarReward*> dicStarRewardLists;

  StarRewardInfo() = default;
  // Not copyable, since the copied pointers would still lead to the rows of the source object.
  StarRewardInfo(const StarRewardInfo&) = delete;
  StarRewardInfo& operator=(const StarRewardInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "starRewardLists", starRewardLists, dicStarRewardLists, kReadRow,
        [](const StarReward& r) { return r.key; }, "key");
  }
  /// The row, or nullptr when absent.
  const StarReward* GetStarReward(const std::string& key) const {
    return FindRow(dicStarRewardLists, key);
  }
};
