#pragma once
// SortingLayers: the names of the sorting layers and their ranks (draw order, lower first).
// "Default" is always there; the game sets its list once at start-up (a scene or settings file).
// A SpriteRenderer or a text mesh turns its `sortingLayerName` into DrawCommon::sortingLayer here.

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class SortingLayers final {
 public:
  /// Replaces the list, back to front; "Default" is added at the front when it is missing.
  static void Set(std::vector<std::string> names);
  /// The rank of a layer; an unknown name ranks as "Default" and logs one line per name.
  static int Rank(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace kx
