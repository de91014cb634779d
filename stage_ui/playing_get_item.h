#pragma once
// The stage's gains, granted to the player when the stage ends.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct PlayingGetItem {
  /// Nuts.
  std::int64_t gold = 0;
  /// Star candy.
  std::int64_t cash = 0;
  std::int64_t brandValue_KMD = 0;
  std::int64_t brandValue_IMT = 0;
  std::int64_t brandValue_288 = 0;
  std::int64_t brandValue_SVH = 0;
  /// Item code -> parts (or count).
  std::unordered_map<std::string, std::int64_t> dicGetItemsCode;
  /// The codes in the order first gained.
  std::vector<std::string> getItemCode;

  /// Every counter 0, the map and the list emptied.
  void Init() { *this = PlayingGetItem{}; }
};
