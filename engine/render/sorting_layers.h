#pragma once
// SortingLayers: the names of the sorting layers and their ranks (draw order, lower first).
// "Default" is always there. The names are data, the one list for the whole project:
// data/project/sorting_layers.json ({ "layers": ["Default", "Map", ...] }, back to front), read
// on first use; without the file only "Default" exists. A SpriteRenderer or a text mesh turns its
// `sortingLayerName` into DrawCommon::sortingLayer here.

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class SortingLayers final {
 public:
  /// Replaces the list (tests), back to front; "Default" is added at the front when missing.
  static void Set(std::vector<std::string> names);
  /// Forgets the list, so the next use reads the data file again.
  static void Reload();
  /// The rank of a layer; an unknown name ranks as "Default" and logs one line per name.
  static int Rank(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace kx
